// From the wrench to the database: the simulated wrench holds results, the conversation reads them
// over the pseudo-terminal, the import stores them and has the wrench rewritten without them.

#include "datastore/wrench_import.h"

#include "datastore/joint_setting_store.h"
#include "datastore/sequence_store.h"
#include "datastore/store_test_db.h"
#include "datastore/wrench_import_host.h"
#include "devicelink/corvan_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class WrenchImportSession : public StoreTestDb {
 protected:
  std::vector<int> ids(const std::string &table) {
    std::istringstream out(sql("select id from " + table));
    std::vector<int> found;
    for (int id; out >> id;) found.push_back(id);
    return found;
  }
  std::string row_counts() {
    return sql("select (select count(*) from joint_data), (select count(*) from joint_setting), "
               "(select count(*) from sequence)");
  }
};

// Three results, two of them alike (the same second, the same peaks).
const char *const three_results =
    "[result]\nsequence = 1\nfastener = 1\noffset = 60\ntorque = 50200\nangle = 312\n"
    "[result]\nsequence = 0\nfastener = 0\noffset = 120\ntorque = 25100\nangle = 905\n"
    "[result]\nsequence = 0\nfastener = 0\noffset = 120\ntorque = 25100\nangle = 905\n";

TEST_F(WrenchImportSession, ResultsReachTheDatabaseAndLeaveTheWrench) {
  // Two of the three fastenings look alike: same second, same peaks.
  corvan_test::Session s(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + three_results);
  FakeImportHost ui;
  ui.answer_yes = true;
  s.host.on_import = [&] { import_wrench_data(*s.conversation, ui); };
  ASSERT_GT(corvan_test::result_chunks(s.sim->state().image), 0);

  // The first read imports and deletes; the commit makes the wrench read again. The stores take part
  // in the import's transaction: nothing tells of a nested one.
  testing::internal::CaptureStderr();
  const bool read = s.run_until_call("import_device_data", 2, 30);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(read);
  EXPECT_EQ(err.find("within transaction"), std::string::npos) << err;
  EXPECT_EQ(ui.count("ask_delete_joints"), 1);
  EXPECT_TRUE(s.conversation->results.empty());
  EXPECT_EQ(corvan_test::result_chunks(s.sim->state().image), 0);
  EXPECT_EQ(s.sim->state().image, s.conversation->write_image);
  EXPECT_EQ(sql("select serno, time-1700000000, max_torque, max_angle, s.name, j.name from joint_data d "
                "join sequence s on s.id=d.sequence_id join joint_setting j on j.id=d.settings_id order by d.id"),
            "123456789|60|50200|312|Wheel hub|M10\n"
            "123456789|120|25100|905|S1|M8\n"
            "123456789|120|25100|905|S1|M8");
}

// The results stay on the wrench (the question answered No); the user edits the library the way the
// fastener and sequence editors save, and the wrench is read again: the results are found stored by
// what the wrench measured, and no library row of the old names or values comes back.
TEST_F(WrenchImportSession, ReadOfferedAgainAfterALibraryEditStoresNothing) {
  struct Case {
    const char *what;
    std::function<void()> edit;
  };
  const Case cases[] = {
      {"fasteners and sequences renamed",
       [this] {
         for (int id : ids("joint_setting")) {
           const JointSettingRecord stored = load_joint_setting(id);
           JointSettingRecord f = stored;
           f.name += " old";
           update_joint_setting(stored, f);
         }
         for (int id : ids("sequence")) {
           const ShownSequence q = load_shown_sequence(id);
           save_sequence_steps(q, q.name + " old", q.steps);
         }
       }},
      // The editors keep the values of a fastener that results use: another program changes them.
      {"fasteners' targets edited",
       [this] {
         for (int id : ids("joint_setting")) {
           const JointSettingRecord stored = load_joint_setting(id);
           JointSettingRecord f = stored;
           f.block.Torque_Set_Point += 1000;
           EXPECT_EQ(update_joint_setting(stored, f), FastenerSave::values_kept);
         }
         execute_statement("update joint_setting set torque=torque+1");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    execute_statement("delete from joint_data; delete from sequence_joints; delete from sequence; "
                      "delete from joint_setting");
    corvan_test::Session s(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + three_results);
    FakeImportHost ui;
    s.host.on_import = [&] { import_wrench_data(*s.conversation, ui); };
    ASSERT_TRUE(s.run_until_call("import_device_data", 1, 30));
    ASSERT_EQ(row_counts(), "3|2|2");

    c.edit();
    s.conversation->start_reading();  // the main window's read-again button
    ASSERT_TRUE(s.run_until_call("import_device_data", 2, 30));
    EXPECT_EQ(row_counts(), "3|2|2");
    EXPECT_EQ(ui.count("ask_delete_joints"), 2);
    EXPECT_EQ(s.conversation->results.size(), 3u);
    EXPECT_EQ(corvan_test::result_chunks(s.sim->state().image), 3);
  }
}

TEST_F(WrenchImportSession, TimeAndSerialPastTheSignedRangeReachTheDatabase) {
  std::string wrench = corvan_test::kestro(corvan_test::fasteners_and_sequences()) +
                       "[result]\nsequence = 0\nfastener = 0\noffset = 95\ntorque = 25100\nangle = 905\n";
  wrench.replace(wrench.find("serial = 123456789"), 18, "serial = 3000000000");
  wrench.replace(wrench.find("time_base = 1700000000"), 22, "time_base = 4294967200");
  corvan_test::Session s(wrench);
  FakeImportHost ui;
  ui.answer_yes = true;
  s.host.on_import = [&] { import_wrench_data(*s.conversation, ui); };
  ASSERT_TRUE(s.run_until_call("import_device_data", 2, 30));
  EXPECT_EQ(sql("select serno, time, datetime(time, 'unixepoch') from joint_data"),
            "3000000000|4294967295|2106-02-07 06:28:15");
  EXPECT_EQ(corvan_test::result_chunks(s.sim->state().image), 0);
}

}  // namespace
