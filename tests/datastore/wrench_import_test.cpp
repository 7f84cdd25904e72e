// The import of what was read from a wrench, over a temporary database: the conversation holds the
// records as a read leaves them, the main window is a recording fake, and the sqlite3 tool shows
// what was stored.

#include "datastore/wrench_import.h"

#include "datastore/own_writes.h"
#include "datastore/store_test_db.h"
#include "datastore/wrench_import_host.h"
#include "devicelink/corvan_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const uint32_t serial = 123456789;

class WrenchImport : public StoreTestDb {
 protected:
  void SetUp() override {
    StoreTestDb::SetUp();
    CorvanStateMachine::upload_pending = false;
    CorvanStateMachine::restart_after_write = true;
    conversation = std::make_unique<CorvanStateMachine>(&host);
    conversation->use_clock(clock);
    JointSettingRecord m8;
    m8.name = "M8";
    m8.block.Torque_Set_Point = 25000;
    m8.block.set_Measuring_method(2);
    JointSettingRecord m10 = m8;
    m10.name = "M10";
    m10.block.Torque_Set_Point = 50000;
    conversation->joint_settings = {m8, m10};
    SequenceRecord s1;
    s1.name = "S1";
    s1.steps = {0, 1};
    conversation->sequences = {s1};
  }

  // The program keeps its link for good; a test gives it back.
  void TearDown() override {
    tgm_link *link = conversation->link;
    conversation.reset();
    tgm_link_delete(link);
    StoreTestDb::TearDown();
  }

  // A result as a read of the wrench gives it: the sequence by name, the fastener by index.
  JointResultRecord result(int32_t time, int32_t torque = 25100, const std::string &sequence = "S1",
                           int fastener = 0, uint32_t serno = serial) {
    JointResultRecord r;
    r.serno = serno;
    r.time = 1700000000 + time;
    r.max_torque = torque;
    r.set_angle(905);
    r.sequence_name = sequence;
    r.joint_setting = conversation->joint_settings[fastener];
    return r;
  }
  std::vector<JointResultRecord> five() {
    return {result(60), result(120), result(180, 50200, "S1", 1), result(240), result(300, 24800, "")};
  }

  bool import(const std::vector<JointResultRecord> &read) {
    conversation->results = read;
    // as a read to the end of the memory leaves it
    conversation->whole_read_serial = lsm_serial(&conversation->ctx);
    ui.status_line = [this](const std::string &text) { host.note("set_status " + text); };
    return import_wrench_data(*conversation, ui);
  }
  int writes() const { return host.count("set_status saving data on device"); }
  std::string last_status() const {
    for (auto c = host.calls.rbegin(); c != host.calls.rend(); ++c)
      if (c->compare(0, 11, "set_status ") == 0) return c->substr(11);
    return "";
  }

  corvan_test::FakeHost host;
  TestClock clock;
  FakeImportHost ui;
  std::unique_ptr<CorvanStateMachine> conversation;
};

TEST_F(WrenchImport, WithoutResultsNothingIsAskedOrWritten) {
  EXPECT_TRUE(import({}));
  EXPECT_THAT(ui.calls,
              ElementsAre("show_wrench_data", "choose_wrench_language", "show_tare_check", "show_debug_flags",
                          "refill_lists"));
  EXPECT_EQ(writes(), 0);
  EXPECT_EQ(last_status(), "data loaded: 1 sequences, 0 joints");
  EXPECT_EQ(count("joint_data") + count("sequence") + count("joint_setting"), 0);
}

TEST_F(WrenchImport, NewResultsAreStoredThenDeletedOnTheWrenchAsChosen) {
  struct Case {
    const char *what;
    bool at_once, yes;
    bool asked, deleted;
    bool write_refused;  // the wrench's own fastener cannot be written back
  };
  const Case cases[] = {{"question answered yes", false, true, true, true, false},
                        {"question answered no", false, false, true, false, false},
                        {"delete data on connect", true, false, false, true, false},
                        {"deletion write refused", true, false, false, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    execute_statement("delete from joint_data");
    ui = FakeImportHost();
    ui.delete_at_once = c.at_once;
    ui.answer_yes = c.yes;
    host.calls.clear();
    CorvanStateMachine::restart_after_write = true;
    conversation->joint_settings[1].unfit_fields.clear();
    if (c.write_refused) conversation->joint_settings[1].unfit_fields = {"target"};

    EXPECT_TRUE(import(five()));
    EXPECT_EQ(count("joint_data"), 5);
    EXPECT_EQ(ui.count("ask_delete_joints"), c.asked ? 1 : 0);
    EXPECT_EQ(writes(), c.deleted ? 1 : 0);
    EXPECT_EQ(host.count("error There are target values out of device measure range. Saving data not possible"),
              c.write_refused ? 1 : 0);
    EXPECT_EQ(conversation->results.size(), c.deleted || c.write_refused ? 0u : 5u);
    EXPECT_EQ(CorvanStateMachine::restart_after_write, !c.deleted);
    // A deletion write keeps the transfer running: its own status ends it, not the import's, which
    // counts the results read.
    EXPECT_EQ(last_status(), c.deleted ? "saving data on device" : "data loaded: 1 sequences, 5 joints");
    EXPECT_EQ(ui.calls.back(), "refill_lists");
  }
  conversation->joint_settings[1].unfit_fields.clear();
  // Each result with its serial, time, torque, angle, sequence, fastener and no slot.
  EXPECT_EQ(sql("select serno, time, max_torque, max_angle, s.name, j.name, quote(slot_id), quote(assembly_object), "
                "d.deleted from joint_data d join sequence s on s.id=d.sequence_id join joint_setting j on "
                "j.id=d.settings_id where time=1700000180"),
            "123456789|1700000180|50200|905|S1|M10|NULL|NULL|false");
  EXPECT_EQ(count("sequence"), 2);  // S1 and the direct preset's ""
  EXPECT_EQ(count("joint_setting"), 2);
}

TEST_F(WrenchImport, ReadOfferedAgainAddsNothingAndAsksAgain) {
  EXPECT_TRUE(import(five()));
  EXPECT_TRUE(import(five()));
  EXPECT_EQ(count("joint_data"), 5);
  EXPECT_EQ(ui.count("ask_delete_joints"), 2);
  EXPECT_EQ(writes(), 0);

  // Another wrench with results at the same moments keeps its own.
  std::vector<JointResultRecord> other = five();
  for (JointResultRecord &r : other) r.serno = 987654321;
  EXPECT_TRUE(import(other));
  EXPECT_EQ(count("joint_data where serno=987654321"), 5);
  EXPECT_EQ(last_status(), "data loaded: 1 sequences, 5 joints");
}

// What is stored is found again by what the wrench measured, whatever the library became since; a
// new result of the same read finds or makes its sequence and fastener as ever.
TEST_F(WrenchImport, AfterALibraryRenameOnlyTheNewResultIsStored) {
  EXPECT_TRUE(import(five()));
  execute_statement("update joint_setting set name=name||' old'; update sequence set name=name||' old'");
  std::vector<JointResultRecord> again = five();
  again.push_back(result(360));
  EXPECT_TRUE(import(again));
  EXPECT_EQ(count("joint_data"), 6);
  EXPECT_EQ(sql("select s.name, j.name from joint_data d join sequence s on s.id=d.sequence_id join joint_setting j "
                "on j.id=d.settings_id where time=1700000360"),
            "S1|M8");
  EXPECT_EQ(count("joint_setting"), 3);
  EXPECT_EQ(count("sequence"), 3);
}

// Two fastenings in the same second with the same peaks are two results, not one stored twice.
TEST_F(WrenchImport, LookAlikeResultsAreStoredAsOftenAsTheyWereRead) {
  EXPECT_TRUE(import({result(60)}));
  EXPECT_TRUE(import({result(60), result(60), result(60), result(120)}));
  EXPECT_EQ(count("joint_data where time=1700000060"), 3);
  EXPECT_TRUE(import({result(60), result(60), result(60), result(120)}));
  EXPECT_EQ(count("joint_data"), 4);
}

// The read is stored whole or not at all: the third of five results fails, and the two before it
// go with the rest.
TEST_F(WrenchImport, DatabaseErrorStoresNothingOfTheReadAndDeletesNothing) {
  execute_statement("create trigger full_disk before insert on joint_data when (select count(*) from joint_data) >= 2 "
                    "begin select raise(abort,'disk full'); end");
  ui.delete_at_once = true;
  EXPECT_FALSE(import(five()));
  EXPECT_EQ(count("joint_data"), 0);
  EXPECT_EQ(count("sequence") + count("joint_setting"), 0);
  EXPECT_THAT(ui.calls, Contains(HasSubstr("disk full")));
  EXPECT_THAT(ui.calls, Not(Contains("show_debug_flags")));
  EXPECT_THAT(ui.calls, Not(Contains("refill_lists")));
  EXPECT_EQ(writes(), 0);
  EXPECT_EQ(conversation->results.size(), 5u);
  // The read is over, and says nothing of data loaded.
  EXPECT_EQ(last_status(), "idle");
  // The wrench holds the only copy: no write erases it, whatever asks for it.
  const std::string refusal = "error The results read from the wrench are not stored in the database. Saving data "
                              "not possible. Read the wrench again to store them.";
  EXPECT_FALSE(conversation->start_writing());
  EXPECT_EQ(host.count(refusal), 1);
  EXPECT_EQ(writes(), 0);

  execute_statement("drop trigger full_disk");
  EXPECT_TRUE(import(five()));
  EXPECT_EQ(count("joint_data"), 5);
  EXPECT_EQ(writes(), 1);
  EXPECT_EQ(host.count(refusal), 1);
}

TEST_F(WrenchImport, RunningSlotTagsOnlyNewRows) {
  EXPECT_TRUE(import({result(60), result(120)}));
  ui.slot = 7;
  EXPECT_TRUE(import({result(60), result(120), result(180)}));
  EXPECT_EQ(sql("select time-1700000000, quote(slot_id) from joint_data order by time"), "60|NULL\n120|NULL\n180|7");
}

// A single fastener put into the wrench as a sequence, and a result past the sequences read, are
// results of the direct preset.
TEST_F(WrenchImport, DirectResultsGoUnderTheEmptySequenceName) {
  EXPECT_TRUE(import({result(60, 25100, "\xE2\x8F\xA3M8"), result(120, 25100, "")}));
  EXPECT_EQ(sql("select distinct quote(s.name) from joint_data d join sequence s on s.id=d.sequence_id"), "''");
  EXPECT_EQ(count("sequence"), 1);
}

// A fastener is the same row whatever its place in the wrench; the same name with another target
// is another fastener.
TEST_F(WrenchImport, EachFastenerOfTheReadFindsItsOwnRow) {
  std::vector<JointResultRecord> read = {result(60), result(120), result(180)};
  read[1].joint_setting.block.Position = 5;
  read[2].joint_setting.block.Torque_Set_Point = 26000;
  EXPECT_TRUE(import(read));
  EXPECT_EQ(sql("select time-1700000000, j.torque from joint_data d join joint_setting j on j.id=d.settings_id "
                "order by time"),
            "60|25.0\n120|25.0\n180|26.0");
  EXPECT_EQ(count("joint_setting where name='M8'"), 2);
}

TEST_F(WrenchImport, DisplayKeptAliveOncePerResult) {
  EXPECT_TRUE(import(five()));
  EXPECT_EQ(ui.count("keep_display_alive"), 5);
}

// However many rows it stores, the read is one commit, told once and before the lists are filled
// again: the window fills them once, not once a row.
TEST_F(WrenchImport, TheStoredReadIsOneCommitToldBeforeTheListsAreFilled) {
  take_own_writes();
  set_own_write_listener([this] { ui.calls.push_back("commit"); });
  EXPECT_TRUE(import(five()));
  set_own_write_listener(nullptr);
  EXPECT_EQ(ui.count("commit"), 1);
  const auto commit = std::find(ui.calls.begin(), ui.calls.end(), "commit");
  EXPECT_LT(commit - ui.calls.begin(), std::find(ui.calls.begin(), ui.calls.end(), "refill_lists") - ui.calls.begin());
  const OwnWrite write = take_own_writes();
  // The results' sequences by their names only.
  EXPECT_EQ(write.added, stored_rows({StoredRows::fastener, StoredRows::sequence, StoredRows::result}));
}

TEST_F(WrenchImport, LanguageIsChosenOnlyWhileNoUploadIsDue) {
  ui.language_upload = true;
  EXPECT_TRUE(import({}));
  EXPECT_TRUE(CorvanStateMachine::upload_pending);
  ui.calls.clear();
  ui.language_upload = false;
  EXPECT_TRUE(import({}));
  EXPECT_EQ(ui.count("choose_wrench_language"), 0);
  EXPECT_TRUE(CorvanStateMachine::upload_pending);
}

// A rewrite the wrench's limits refuse sends nothing: the results stay on the wrench, and the next
// save still ends with the restart.
TEST_F(WrenchImport, RefusedDeletionWriteKeepsTheRestart) {
  SequenceRecord long_one;
  long_one.name = std::string(60, 'L');
  long_one.steps = {0, 1, 0};
  conversation->sequences.push_back(long_one);
  ui.answer_yes = true;
  EXPECT_TRUE(import(five()));
  EXPECT_EQ(count("joint_data"), 5);
  EXPECT_EQ(writes(), 0);
  EXPECT_TRUE(host.called("error "));
  EXPECT_TRUE(CorvanStateMachine::restart_after_write);
}

// The wrench counts its times and serials unsigned: past 2^31 they are stored and compared as they are.
TEST_F(WrenchImport, TimesAndSerialsPastTheSignedRangeKeepTheirValues) {
  JointResultRecord late = result(0);
  late.time = 0xFFFFFFFFu;  // 2106-02-07 06:28:15 UTC
  late.serno = 3000000000u;
  EXPECT_TRUE(import({late}));
  EXPECT_TRUE(import({late}));  // the same read again: found as already stored
  EXPECT_EQ(sql("select serno, time from joint_data"), "3000000000|4294967295");
}

}  // namespace
