// Storing, loading and copying sequences against temporary databases, checked with the sqlite3 tool.

#include "datastore/sequence_store.h"

#include "SQLerror_sqlite.h"
#include "datastore/store_test_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

SequenceRecord sequence(const std::string &name, std::vector<int64_t> steps) {
  SequenceRecord r;
  r.name = name;
  r.steps = std::move(steps);
  return r;
}

// Fasteners 1..3 in the library, 9 marked deleted.
class SequenceStore : public StoreTestDb {
 protected:
  void SetUp() override {
    StoreTestDb::SetUp();
    execute_statement("insert into joint_setting (id,name,deleted) values (1,'a','false'), (2,'b','false'), "
                      "(3,'c','false'), (9,'gone','true')");
  }
  // The count of sequences and of step rows, from one call of the tool.
  std::pair<int, int> sequences_and_steps() {
    const std::string out = sql("select count(*) from sequence; select count(*) from sequence_joints");
    return {std::stoi(out), std::stoi(out.substr(out.find('\n') + 1))};
  }
  // Steps as the editor shows them: each fastener as loaded, or only its id where the library has no row.
  static std::vector<JointSettingRecord> shown(const std::vector<int64_t> &ids) {
    std::vector<JointSettingRecord> steps;
    for (int64_t id : ids) {
      JointSettingRecord fastener;
      fastener.id = id;
      try {
        fastener = load_joint_setting(id);
      } catch (const SQLerror_sqlite &) {
      }
      steps.push_back(fastener);
    }
    return steps;
  }
  // The fastener ids of every step row of a sequence, in step order, blank-separated.
  std::string steps_of(int id) {
    return sql("select group_concat(joint,' ') from (select joint from sequence_joints where sequence=" +
               std::to_string(id) + " order by _order)");
  }
};

TEST_F(SequenceStore, FindsOrStoresByNameAndLiveSteps) {
  execute_statement("insert into sequence (id,name,deleted) values (10,'S','false'), (11,'S','false'), "
                    "(12,'dead','true'), (13,'plain','false'), (14,'plain','false');"
                    "insert into sequence_joints values (10,0,1), (10,1,2), (11,0,1), (11,1,2), (11,2,3), "
                    "(12,0,9), (13,0,2), (14,0,1), (14,1,9)");
  struct Case {
    const char *what;
    SequenceRecord record;
    int lookup;     // result with lookup_only
    int stored;     // result when storing; 0 means a new sequence
    const char *steps_after;
  };
  const Case cases[] = {
      {"equal steps", sequence("S", {1, 2}), 10, 10, "1 2"},
      {"the longer one, skipping its shorter beginning", sequence("S", {1, 2, 3}), 11, 11, "1 2 3"},
      {"other steps", sequence("S", {2, 1}), 0, 0, "2 1"},
      {"no steps takes the first of the name", sequence("S", {}), 10, 10, "1 2"},
      {"a name not stored, without steps", sequence("new", {}), 0, 0, ""},
      {"a step of a deleted fastener is not compared", sequence("plain", {1}), 14, 14, "1 9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::pair<int, int> before = sequences_and_steps();
    EXPECT_EQ(store_sequence(c.record, true), c.lookup);
    EXPECT_EQ(sequences_and_steps(), before);

    const int id = store_sequence(c.record, false);
    if (c.stored) {
      EXPECT_EQ(id, c.stored);
      EXPECT_EQ(sequences_and_steps().first, before.first);
    } else {
      EXPECT_GT(id, 14);
      EXPECT_EQ(sql("select name, deleted from sequence where id=" + std::to_string(id)),
                std::string(c.record.name) + "|false");
      EXPECT_EQ(store_sequence(c.record, false), id) << "stored again";
    }
    EXPECT_EQ(steps_of(id), c.steps_after);
  }
}

// The copy of a wrench sequence into the library lands in a step-less row of its name; a row the
// user deleted is listed again with the steps.
TEST_F(SequenceStore, StepsGoIntoAStepLessSequenceOfTheName) {
  execute_statement("insert into sequence (id,name,deleted) values (5,'dead','true'), (6,'empty','false');"
                    "insert into sequence_joints values (5,0,9)");
  EXPECT_EQ(store_sequence(sequence("dead", {1, 3}), true), 5);
  EXPECT_EQ(steps_of(5), "9");
  EXPECT_EQ(store_sequence(sequence("dead", {1, 3}), false), 5);
  EXPECT_EQ(sql("select deleted from sequence where id=5"), "false");
  EXPECT_EQ(load_sequence(5).steps, std::vector<int64_t>({1, 3}));
  EXPECT_EQ(store_sequence(sequence("empty", {2}), false), 6);
  EXPECT_EQ(steps_of(6), "2");
  EXPECT_EQ(count("sequence"), 2);
}

// A failure between the sequence and its steps leaves nothing, so a later store does not take a
// half-written sequence for a shorter beginning.
TEST_F(SequenceStore, FailedStoreLeavesNoPartialSequence) {
  execute_statement("create trigger no_third before insert on sequence_joints when new._order=2 "
                    "begin select raise(abort,'refused'); end");
  EXPECT_THROW(store_sequence(sequence("S", {1, 2, 3}), false), SQLerror_sqlite);
  EXPECT_EQ(count("sequence"), 0);
  EXPECT_EQ(count("sequence_joints"), 0);
  execute_statement("drop trigger no_third");
  const int id = store_sequence(sequence("S", {1, 2, 3}), false);
  EXPECT_EQ(steps_of(id), "1 2 3");
  EXPECT_EQ(count("sequence"), 1);
}

TEST_F(SequenceStore, LoadKeepsStepOrderAndSkipsDeletedFasteners) {
  execute_statement("insert into sequence (id,name,deleted) values (300,'S','true');"
                    "insert into sequence_joints values (300,2,1), (300,0,3), (300,1,9), (300,3,3)");
  const SequenceRecord r = load_sequence(300);
  EXPECT_EQ(r.name, "S");
  EXPECT_EQ(r.steps, std::vector<int64_t>({3, 1, 3}));
  EXPECT_EQ(r.position, 44);
  EXPECT_EQ(r.id, 300);
  EXPECT_EQ(r.tag, 0);
  EXPECT_EQ(r.step_count, 0);
}

// Other programs of the line leave names NULL: such a sequence loads as its list shows it.
TEST_F(SequenceStore, LoadFailsForAMissingIdAndReadsANullNameAsEmpty) {
  execute_statement("insert into sequence (id,name,deleted) values (1,null,'false')");
  EXPECT_EQ(load_sequence(1).name, "");
  try {
    load_sequence(2);
    ADD_FAILURE() << "no exception for a missing id";
  } catch (const SQLerror_sqlite &e) {
    EXPECT_EQ(e.Code(), 100);
  }
}

TEST_F(SequenceStore, CopyNameKeepsSixteenCharactersAndTheSizeLimit) {
  struct Case {
    std::string entry;
    int steps;
    std::string name;
  };
  const Case cases[] = {
      {"M8", 3, "M8 (COPY)"},
      {"ABCDEFGHIJKLMNOPQRST", 0, "ABCDEFGHIJKLMNOP (COPY)"},
      // Short of room the original's characters go before the suffix: the copy's name differs.
      {"EightChr", 50, "E (COPY)"},          // 50 + 8 = 58
      {"ABCDEFGHIJKLMNOP", 40, "ABCDEFGHIJK (COPY)"},
      {"ABCDEFGHIJKLMNOPQRST", 38, "ABCDEFGHIJKLM (COPY)"},
      {"ABCDEFG", 52, "(COPY)"},
      {"ABCDEF", 54, "(COP"},
      {"x", 58, ""},
      {"", 0, "(COPY)"},
      // The wrench's bytes: a letter outside ASCII keeps its two, "°" is one of the wrench's own.
      {"\xC3\xA4\xC3\xB6\xC3\xBC", 50, "(COPY)"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC", 45, "\xC3\xA4\xC3\xB6\xC3\xBC (COPY)"},
      {"\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0", 50, "\xC2\xB0 (COPY)"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(copied_sequence_name(c.entry, c.steps), c.name) << c.entry << ", " << c.steps;
    if (!c.name.empty()) {
      EXPECT_NE(c.name, c.entry);
    }
  }
}

// The copy is of the steps the editor shows; the original keeps its rows, those of a deleted fastener too.
TEST_F(SequenceStore, CopyTakesTheGivenStepsUnderTheNewName) {
  execute_statement("insert into sequence (id,name,deleted) values (7,'ABCDEFGHIJKLMNOPQRST','false');"
                    "insert into sequence_joints values (7,0,2), (7,1,9), (7,2,1)");
  const SavedSequence first = copy_sequence("ABCDEFGHIJKLMNOPQRST", shown({2, 1, 3}));
  const SavedSequence second = copy_sequence("ABCDEFGHIJKLMNOPQRST", shown({2, 1, 3}));
  EXPECT_NE(first.id, second.id);
  for (const SavedSequence &copy : {first, second}) {
    EXPECT_EQ(sql("select name, deleted from sequence where id=" + std::to_string(copy.id)),
              "ABCDEFGHIJKLMNOP (COPY)|false");
    EXPECT_EQ(steps_of(copy.id), "2 1 3");
    EXPECT_EQ(copy.dropped_steps, 0);
  }
  EXPECT_EQ(steps_of(7), "2 9 1");
}

TEST_F(SequenceStore, CopyOfAFullSequenceFitsTheWrench) {
  std::vector<int64_t> steps;
  for (int i = 0; i < 50; ++i) steps.push_back(1 + i % 3);
  const SavedSequence saved = copy_sequence("EightChr", shown(steps));
  const SequenceRecord copy = load_sequence(saved.id);
  EXPECT_EQ(copy.steps.size(), 50u);
  EXPECT_EQ(copy.name, "E (COPY)");
  EXPECT_LE(int(copy.steps.size() + copy.name.size()), sequence_size_limit);
}

// Copying a wrench sequence whose fastener equals one the user deleted: the fastener is listed again,
// so the steps are seen and the second copy finds the first.
TEST_F(SequenceStore, StoredStepsListTheirDeletedFastenersAgain) {
  const SequenceRecord wrench = sequence("W", {9});
  const int id = store_sequence(wrench, false);
  EXPECT_EQ(sql("select deleted from joint_setting where id=9"), "false");
  EXPECT_EQ(store_sequence(wrench, false), id);
  EXPECT_EQ(count("sequence"), 1);
  EXPECT_EQ(steps_of(id), "9");
  EXPECT_EQ(load_sequence(id).steps, std::vector<int64_t>({9}));

  execute_statement("update joint_setting set deleted='true' where id=9");
  EXPECT_EQ(store_sequence(sequence("W", {}), false), id);
  EXPECT_EQ(store_sequence(sequence("W", {9}), true), id);
  EXPECT_EQ(sql("select deleted from joint_setting where id=9"), "true") << "looking up revives nothing";
}

TEST_F(SequenceStore, SaveWritesNameAndStepsWholeOrNothing) {
  const int id = save_sequence_steps(ShownSequence(), "New", {}).id;
  EXPECT_EQ(sql("select name, deleted from sequence where id=" + std::to_string(id)), "New|false");
  EXPECT_EQ(count("sequence_joints"), 0);
  EXPECT_EQ(save_sequence_steps(load_shown_sequence(id), "Renamed", shown({3, 1, 3})).id, id);
  EXPECT_EQ(sql("select group_concat(_order||':'||joint,' ') from (select * from sequence_joints order by _order)"),
            "0:3 1:1 2:3");
  EXPECT_EQ(sql("select name from sequence where id=" + std::to_string(id)), "Renamed");

  execute_statement("create trigger no_third before insert on sequence_joints when new._order=2 "
                    "begin select raise(abort,'refused'); end");
  EXPECT_THROW(save_sequence_steps(load_shown_sequence(id), "Again", shown({2, 2, 2})), SQLerror_sqlite);
  EXPECT_EQ(sql("select name from sequence where id=" + std::to_string(id)), "Renamed");
  EXPECT_EQ(steps_of(id), "3 1 3");
}

// A step whose fastener is gone or marked deleted is not written: the id of a fastener deleted
// without results is free for the next new one, and the sequence would take that one as its step.
TEST_F(SequenceStore, SaveAndCopyLeaveOutStepsOfDeletedOrMissingFasteners) {
  struct Case {
    const char *what;
    std::vector<int64_t> steps;
    const char *written;
    int dropped;
  } cases[] = {
      {"all live", {1, 2, 3}, "1 2 3", 0},
      {"a missing id", {1, 4, 2}, "1 2", 1},
      {"a fastener marked deleted", {9, 3, 9}, "3", 2},
      {"none live", {4, 9}, nullptr, 2},
  };
  execute_statement("insert into sequence (id,name,deleted) values (5,'Base','false')");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const SavedSequence saved = save_sequence_steps(load_shown_sequence(5), "Base", shown(c.steps));
    EXPECT_EQ(saved.id, 5);
    EXPECT_EQ(saved.dropped_steps, c.dropped);
    EXPECT_EQ(steps_of(5), c.written ? c.written : "");
    const SavedSequence copy = copy_sequence("Base", shown(c.steps));
    EXPECT_EQ(copy.dropped_steps, c.dropped);
    EXPECT_EQ(steps_of(copy.id), c.written ? c.written : "");
  }
  EXPECT_EQ(sql("select count(*) from sequence_joints where joint not in (select id from joint_setting where "
                "deleted='false')"),
            "0");
}

// Two copies of the program on one database: this one has "Wheel hub" open in its editor while the
// other (the sqlite3 tool here) deletes it as the editor's delete does, for good or, with results,
// marked deleted. The save or rename writes nothing, and the next new sequence starts empty.
TEST_F(SequenceStore, AGoneSequenceIsNeverSavedInto) {
  const struct Case {
    const char *what;
    const char *other_copy;
    const char *rows_after;
  } cases[] = {
      {"deleted for good", "delete from sequence_joints where sequence=5; delete from sequence where id=5", ""},
      {"marked deleted", "delete from sequence_joints where sequence=5; update sequence set deleted='true' where id=5",
       "5|Wheel hub|true"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    execute_statement("delete from sequence; delete from sequence_joints;"
                      "insert into sequence (id,name,deleted) values (5,'Wheel hub','false');"
                      "insert into sequence_joints values (5,0,1)");
    const ShownSequence opened = load_shown_sequence(5);
    sql(c.other_copy);
    for (const char *name : {"Wheel hub", "Hub renamed"}) {
      const SavedSequence saved = save_sequence_steps(opened, name, shown({1, 2}));
      EXPECT_EQ(saved.sequence, StoredRow::gone) << name;
    }
    EXPECT_EQ(sql("select id, name, deleted from sequence"), c.rows_after);
    EXPECT_EQ(count("sequence_joints"), 0);

    const SavedSequence created = save_sequence_steps(ShownSequence(), "New line", {});
    EXPECT_EQ(created.sequence, StoredRow::as_loaded);
    EXPECT_EQ(steps_of(created.id), "");
  }
}

// Databases written before saves checked their sequence hold step rows under ids no sequence has;
// whichever way a sequence is made, it gets only the steps it was given.
TEST_F(SequenceStore, ANewSequenceNeverTakesStepsLeftUnderItsId) {
  const struct Case {
    const char *what;
    std::function<int()> create;
    const char *steps;
  } cases[] = {
      {"save of a new one", [] { return save_sequence_steps(ShownSequence(), "New line", {}).id; }, ""},
      {"copy", [] { return copy_sequence("New line", shown({3})).id; }, "3"},
      {"store of a wrench's sequence", [] { return store_sequence(sequence("From wrench", {2, 3}), false); }, "2 3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    execute_statement("delete from sequence; delete from sequence_joints;"
                      "insert into sequence (id,name,deleted) values (5,'Base','false');"
                      "insert into sequence_joints values (5,0,1), (6,0,1), (6,1,2)");
    const int id = c.create();
    EXPECT_EQ(id, 6);
    EXPECT_EQ(steps_of(id), c.steps);
    EXPECT_EQ(steps_of(5), "1");
  }
}

TEST_F(SequenceStore, DeleteKeepsARowOnlyForItsResults) {
  execute_statement("insert into sequence (id,name,deleted) values (1,'used','false'), (2,'unused','false');"
                    "insert into sequence_joints values (1,0,1), (2,0,1), (2,1,2);"
                    "insert into joint_data (sequence_id,deleted) values (1,'false'), (1,'true')");
  delete_sequence(load_shown_sequence(1));
  delete_sequence(load_shown_sequence(2));
  EXPECT_EQ(sql("select id, deleted from sequence"), "1|true");
  EXPECT_EQ(count("sequence_joints"), 0);
}

}  // namespace
