// The Home page's edits of the wrench's sequence list: which rows are listed, moves and removals,
// the search by name, and what the library adds to the wrench and takes back from it (by full ids).

#include "rules/wrench_sequences.h"

#include "datastore/joint_setting_store.h"
#include "datastore/store_test_db.h"
#include "library_rows.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a record with only its name, steps and position set; every other field keeps the value a
// default-constructed SequenceRecord gives it.
SequenceRecord named(const std::string &name, std::vector<int64_t> steps, uint8_t position = 0) {
  SequenceRecord r;
  r.name = name;
  r.steps = std::move(steps);
  r.position = position;
  return r;
}

// Joins the names with single spaces, so records s0, s2 and s4 read "s0 s2 s4" and an empty list
// reads "".
std::string names_of(const std::vector<SequenceRecord> &sequences) {
  std::string out;
  for (const SequenceRecord &s : sequences) out += (out.empty() ? "" : " ") + s.name;
  return out;
}

TEST(WrenchSequences, ListedRowsSkipOnlyRecordsWithNeitherStepsNorName) {
  // Record 0 has neither steps nor name. Record 1 has only a name, record 2 only steps (a step of
  // 0 still counts), and record 3 has both.
  const std::vector<SequenceRecord> sequences = {named("", {}), named("named", {}), named("", {0}), named("both", {1})};
  // The result holds indexes into the given vector: only blank record 0 is left out, and the
  // others keep their own numbers.
  EXPECT_EQ(listed_sequences(sequences), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(listed_sequences({named("", {})}).empty());
}

TEST(WrenchSequences, MovesStayInsideTheListAndRemovalsHitTheChosenRecords) {
  // s0, a hidden record, s2 .. s4, a hidden record.
  const std::vector<SequenceRecord> records = {named("s0", {0}), named("", {}), named("s2", {}),
                                               named("s3", {1}), named("s4", {0}), named("", {})};
  // Each row gives a record index, a direction, and the index wrench_move_target must return, or
  // -1 where no move is allowed.
  struct Move {
    int index, direction, to;
  } moves[] = {
      {3, +1, 4}, {3, -1, 2},
      {2, -1, 0},   // past the hidden record to the row shown above
      {0, +1, 2},
      {0, -1, -1},  // the first shown row
      {4, +1, -1},  // the last shown row: only a hidden record below it
      {1, -1, -1}, {5, -1, -1},  // a hidden record is never chosen
      {7, -1, -1}, {-1, +1, -1}, {3, 0, -1}, {3, 2, -1},
  };
  // Only directions of -1 and +1 are accepted, and an index outside 0..5 gets -1. Otherwise the
  // target is the nearest shown record in that direction: going up from 2, record 1 is hidden, so
  // the answer is 0.
  for (const Move &m : moves)
    EXPECT_EQ(wrench_move_target(records, m.index, m.direction), m.to) << m.index << " by " << m.direction;

  // Five shown records, all at position 9, so any renumbering by the removal would show.
  std::vector<SequenceRecord> sequences;
  for (const char *n : {"s0", "s1", "s2", "s3", "s4"}) sequences.push_back(named(n, {0}, 9));
  // The indexes refer to the list as it was before any removal. The two 3s take s3 once, 17 and -2
  // lie outside the five records and take nothing, and 1 takes s1.
  remove_sequences(sequences, {3, 1, 3, 17, -2});
  EXPECT_EQ(names_of(sequences), "s0 s2 s4");
  EXPECT_EQ(sequences[1].position, 9) << "position bytes stay";
}

// A move past hidden records: the chosen row and the one it trades places with change places as
// shown, and every position byte still counts up from the first.
TEST(WrenchSequences, AMoveCarriesTheRowPastHiddenRecordsAndKeepsThePositionsInOrder) {
  // moved_to is what move_listed_sequence returns (-1 when nothing moves). order lists the records
  // afterwards, with "-" for a hidden one.
  struct Case {
    int index, direction, moved_to;
    const char *order;
  } cases[] = {
      {2, -1, 0, "s2 s0 - s3 -"},
      {0, +1, 2, "- s2 s0 s3 -"},
      {2, +1, 3, "s0 - s3 s2 -"},
      {3, +1, -1, "s0 - s2 s3 -"},
      {0, -1, -1, "s0 - s2 s3 -"},
  };
  for (const Case &c : cases) {
    WrenchMemory memory;
    // A fresh list for each case, since a move changes it; each position byte starts equal to its
    // index.
    memory.sequences = {named("s0", {0}, 0), named("", {}, 1), named("s2", {1}, 2), named("s3", {0}, 3),
                        named("", {}, 4)};
    // The record is taken out and put back in at the target, so the records in between shift by
    // one. s2 moving up over hidden record 1 gives "s2 s0 - s3 -", which leaves the hidden record
    // at index 2, not a plain swap.
    EXPECT_EQ(move_listed_sequence(memory, c.index, c.direction), c.moved_to) << c.index << " by " << c.direction;
    std::string order;
    for (std::size_t i = 0; i < memory.sequences.size(); ++i) {
      const SequenceRecord &s = memory.sequences[i];
      order += (order.empty() ? "" : " ") + (s.name.empty() ? std::string("-") : s.name);
      // After every case, whether anything moved or not, record i holds position i.
      EXPECT_EQ(s.position, i) << c.index << " by " << c.direction << ", record " << i;
    }
    EXPECT_EQ(order, c.order) << c.index << " by " << c.direction;
  }
}

TEST(WrenchSequences, FindSequenceWantsTheWholeNameAndTheStepCount) {
  // Three records of one name: one with two steps at position 4, and two with one step at
  // positions 5 and 6.
  const std::vector<SequenceRecord> wrench = {named("Wheel", {0, 1}, 4), named("Wheel", {0}, 5),
                                              named("Wheel", {2}, 6)};
  struct Case {
    SequenceRecord wanted;
    bool found;
    uint8_t position;
  } cases[] = {
      {named("Whee", {0}), false, 0},
      {named("Wheel", {0, 1, 2}), false, 0},
      {named("Wheel", {7}), true, 5},
      {named("Wheel", {7, 7}), true, 4},
  };
  // A search compares only the whole name and the number of steps, not the step values. So {7}
  // finds the first one-step Wheel (position 5) rather than the one at 6, and {7, 7} finds the
  // two-step one at 4.
  for (const Case &c : cases) {
    uint8_t position = 0;
    // On a miss, position is expected to still read 0, the value it starts with here.
    EXPECT_EQ(find_sequence_position(wrench, c.wanted, position), c.found) << c.wanted.name;
    EXPECT_EQ(position, c.position) << c.wanted.name;
  }
}

// Each test gets its own store and an empty wrench memory. fastener() and sequence() write library
// rows using the SQL from library_rows.h, and a sequence's steps name library fastener ids.
class WrenchLibrary : public StoreTestDb {
 protected:
  void fastener(int id, const std::string &name, int torque) { sql(library_fastener_sql(id, name, torque)); }
  void sequence(int id, const std::string &name, const std::vector<int> &steps) {
    sql(library_sequence_sql(id, name, steps));
  }
  // A library list's row as it showed the entry.
  static SequenceRecord listed(int id, const std::string &name, const std::vector<int64_t> &steps) {
    SequenceRecord r;
    r.id = id;
    r.name = name;
    r.steps = steps;
    return r;
  }
  WrenchMemory wrench;
};

TEST_F(WrenchLibrary, AddingPutsExactlyTheChosenEntryInOnce) {
  fastener(7, "F7", 7);
  fastener(263, "F263", 263);
  fastener(44, "F44", 44);
  sequence(44, "Low", {7});
  sequence(300, "High", {263, 44, 263});

  const SequenceRecord high = listed(300, "High", {263, 44, 263});
  // High's steps name fasteners 263, 44 and 263, and both are in the library, so the entry loads
  // as listed.
  EXPECT_EQ(add_library_entry(wrench, high, false), StoredRow::as_loaded);
  add_library_entry(wrench, high, false);
  ASSERT_EQ(wrench.sequences.size(), 1u) << "the same sequence twice is one copy";
  EXPECT_EQ(wrench.sequences[0].name, "High");
  // The position byte is the low byte of the library id: 300 is 0x12C, so the byte is 0x2C, which
  // is 44.
  EXPECT_EQ(wrench.sequences[0].position, 300 & 0xFF);
  // Steps become indexes into joint_settings in order of first use: 263 becomes 0, 44 becomes 1,
  // and the second 263 reuses 0.
  EXPECT_EQ(wrench.sequences[0].steps, (std::vector<int64_t>{0, 1, 0})) << "a fastener used twice is in once";
  ASSERT_EQ(wrench.joint_settings.size(), 2u);
  EXPECT_EQ(wrench.joint_settings[0].name, "F263");
  EXPECT_EQ(wrench.joint_settings[1].name, "F44");

  // The last argument marks the entry as a single fastener rather than a sequence.
  add_library_entry(wrench, listed(263, "F263", {263}), true);
  ASSERT_EQ(wrench.sequences.size(), 2u);
  const SequenceRecord &single = wrench.sequences[1];
  EXPECT_EQ(single.name, "\xE2\x8F\xA3""F263");
  EXPECT_EQ(single.single_fastener, 1);
  // 263 & 0xFF is 7, the same number as F7's id, so only the full id leads the step to F263.
  EXPECT_EQ(single.position, 263 & 0xFF);
  EXPECT_EQ(single.steps, (std::vector<int64_t>{0})) << "fastener 263 itself, not 7";
  // F263 was already copied in with High, so the single points at it and adds no third joint
  // setting.
  EXPECT_EQ(wrench.joint_settings.size(), 2u);

  // No library row has id 301, so the entry reports gone and the wrench keeps its two sequences.
  EXPECT_EQ(add_library_entry(wrench, listed(301, "Gone", {7}), false), StoredRow::gone);
  EXPECT_EQ(wrench.sequences.size(), 2u);
}

// Another copy of the program gave the listed ids to other rows: nothing of them goes in.
TEST_F(WrenchLibrary, AnEntryNoLongerAsListedPutsNothingIn) {
  fastener(7, "F7", 7);
  fastener(8, "F8", 8);
  sequence(44, "Low", {7, 8});
  // Each case is an entry as a library list once showed it. found is what adding it must report
  // against the stored rows: Low with fasteners 7 and 8, F8 named F8, and no fastener 9.
  struct Case {
    const char *what;
    SequenceRecord listed;
    bool fastener;
    StoredRow found;
  } const cases[] = {
      {"another name", listed(44, "Wheel hub", {7, 8}), false, StoredRow::changed},
      {"other steps", listed(44, "Low", {7}), false, StoredRow::changed},
      {"a fastener of another name", listed(8, "M10", {8}), true, StoredRow::changed},
      {"a fastener deleted", listed(9, "M12", {9}), true, StoredRow::gone},
  };
  // An entry that is no longer as listed adds nothing, whether alone or in a batch. In the batch
  // this holds even for F7 before it: add_library_entries puts nothing in unless every entry is as
  // listed, and it reports the failing entry's result.
  for (const Case &c : cases) {
    EXPECT_EQ(add_library_entry(wrench, c.listed, c.fastener), c.found) << c.what;
    EXPECT_TRUE(wrench.sequences.empty()) << c.what;
    EXPECT_TRUE(wrench.joint_settings.empty()) << c.what;
    // Among entries still as listed, before and after it: none of them goes in either.
    const std::vector<ListedLibraryEntry> together{
        {listed(7, "F7", {7}), true}, {c.listed, c.fastener}, {listed(44, "Low", {7, 8}), false}};
    EXPECT_EQ(add_library_entries(wrench, together), c.found) << c.what;
    EXPECT_TRUE(wrench.sequences.empty()) << c.what;
    EXPECT_TRUE(wrench.joint_settings.empty()) << c.what;
  }
  // Once every entry matches, both go in, in the order given.
  const std::vector<ListedLibraryEntry> as_listed{{listed(7, "F7", {7}), true}, {listed(44, "Low", {7, 8}), false}};
  EXPECT_EQ(add_library_entries(wrench, as_listed), StoredRow::as_loaded);
  ASSERT_EQ(wrench.sequences.size(), 2u);
  // F7 was added as a single fastener, so its name carries the same prefix as the single in the
  // test above.
  EXPECT_EQ(wrench.sequences[0].name, "\xE2\x8F\xA3""F7");
  EXPECT_EQ(wrench.sequences[1].name, "Low");
}

TEST_F(WrenchLibrary, CopyingStoresTheSequenceAndItsFastenersButOnlyTheFastenerOfASingle) {
  fastener(1, "M8", 8);
  // M8 has library id 1; record 0 becomes its single and points at joint setting 0.
  add_library_entry(wrench, listed(1, "M8", {1}), true);
  ASSERT_EQ(wrench.sequences[0].name, "\xE2\x8F\xA3M8");
  // A sequence whose step 5 points past the only joint setting the wrench holds.
  wrench.sequences.push_back(named("Wheel", {0, 5, 0}));
  std::ostringstream err;
  // Problems are written to err, one line for each step that points at no joint setting.
  copy_to_library(wrench, 0, err);
  EXPECT_EQ(count("sequence"), 0) << "a single fastener stores no sequence";
  EXPECT_EQ(count("joint_setting"), 1);
  // Step 5 is reported and left out. The two steps of 0 are stored as library fastener 1, the M8
  // copied for record 0.
  copy_to_library(wrench, 1, err);
  EXPECT_EQ(err.str(), "sequence 1: invalid joint no 5\n");
  EXPECT_EQ(sql("select name from sequence"), "Wheel");
  // _order keeps the stored joints in the order of the steps.
  EXPECT_EQ(sql("select group_concat(joint) from (select joint from sequence_joints order by _order)"), "1,1");
  EXPECT_EQ(count("joint_setting"), 1) << "the fastener stored is found again";
}

}  // namespace
