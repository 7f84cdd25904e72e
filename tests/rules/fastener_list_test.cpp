// The fastener list's rows, read from fixture databases the sqlite3 tool wrote, and their tooltips.

#include "rules/fastener_list.h"
#include "rules/joint_setting_tooltip.h"

#include "datastore/store_test_db.h"
#include "rules/connected_wrench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixture database that each test fills through the sqlite3 command line.
class FastenerList : public StoreTestDb {
 protected:
  // Inserts one joint_setting row; the name, torque, preload and deleted values go in as SQL
  // literals, so text needs its own quotes and NULL is passed as written.
  void add(int id, const std::string &name, int method, const std::string &torque, const std::string &preload,
           const std::string &deleted = "'false'") {
    const std::string out =
        cli("insert into joint_setting (id,name,unit,method,torque,joining_torque,deleted) values (" +
            std::to_string(id) + "," + name + ",0," + std::to_string(method) + "," + torque + "," + preload + "," +
            deleted + ")");
    // Any output from the tool means the insert failed.
    ASSERT_EQ(out, "");
  }
  // The ids that fastener_list_records returns for a range, in the order it returns them.
  std::vector<int> listed_ids(const ListRange &range) {
    std::vector<int> ids;
    for (const JointSettingRecord &r : fastener_list_records(range)) ids.push_back(r.id);
    return ids;
  }
};

// The list range of a connected wrench with range code 1000 and nominal 10000, used by the range
// tests.
ListRange ten_newton_metres() { return list_range(wrench_of(1000, 10000)); }

// Rows come back sorted by id whatever the insert order; the deleted row 11 and the rows with an
// empty or NULL name, 12 and 13, are left out.
TEST_F(FastenerList, RowsInIdOrderWithTheirOwnCounts) {
  add(9, "'M9'", 0, "9", "NULL");
  add(3, "'M3'", 0, "3", "NULL");
  add(263, "'M263'", 0, "2.63", "NULL");
  add(5, "'M5'", 0, "5", "NULL");
  add(7, "'M7'", 0, "7", "NULL");
  add(11, "'gone'", 0, "1", "NULL", "'true'");
  add(12, "''", 0, "1", "NULL");
  add(13, "NULL", 0, "1", "NULL");
  // fastener 5: two steps of sequence 1, one of sequence 2, three results
  ASSERT_EQ(cli("insert into sequence (id,name,deleted) values (1,'A','false'),(2,'B','false');"
                "insert into sequence_joints values (1,1,5),(1,2,5),(2,1,5),(2,2,3);"
                "insert into joint_data (settings_id,deleted) values (5,'false'),(5,'false'),(5,'false'),(9,'false')"),
            "");
  const std::vector<JointSettingRecord> rows = fastener_list_records(ListRange{});
  ASSERT_EQ(listed_ids(ListRange{}), (std::vector<int>{3, 5, 7, 9, 263}));
  const JointSettingRecord &m5 = rows[1];
  EXPECT_EQ(m5.name, "M5");
  // sequence_count counts steps, not distinct sequences: three steps in two sequences give 3.
  EXPECT_EQ(m5.sequence_count, 3);
  EXPECT_EQ(m5.result_count, 3);
  // The stored torque 5 is read as 5000 thousandths.
  EXPECT_EQ(m5.block.Torque_Set_Point, 5000);
  EXPECT_EQ(rows[0].sequence_count, 1);
  // Fastener 3 is in one step and has no results; the result row for fastener 9 does not count
  // toward it.
  EXPECT_EQ(rows[0].result_count, 0);
  EXPECT_EQ(rows[4].id, 263);
  EXPECT_EQ(rows[4].name, "M263");
  EXPECT_EQ(rows[4].block.Position, 7);
}

TEST_F(FastenerList, ConnectedWrenchListsOnlyWhatItsRangeHolds) {
  // The range runs from 1.0 to 10.169 N·m, and cases 7 and 8 show the upper end is included.
  EXPECT_FLOAT_EQ(ten_newton_metres().lo, 1.0f);
  EXPECT_FLOAT_EQ(ten_newton_metres().hi, 10.169f);
  const struct {
    int id, method;
    const char *torque, *preload;
    bool listed;
  } cases[] = {
      {1, 0, "0.5", "NULL", false},  // Torque below the range
      {2, 4, "NULL", "5", true},     // Angle: only its preload counts
      {3, 8, "8", "0", false},       // Torque(+Angle): a stored 0 preload is out of range
      {4, 8, "8", "NULL", true},     // ... a NULL one counts as within
      {5, 4, "NULL", "10.5", false}, // Angle, preload above the range
      {6, 4, "50", "5", true},       // Angle with a target beyond the range: the preload decides
      {7, 0, "10.169", "NULL", true},
      {8, 0, "10.17", "NULL", false},
  };
  std::vector<int> expected, all;
  for (const auto &c : cases) {
    add(c.id, "'F" + std::to_string(c.id) + "'", c.method, c.torque, c.preload);
    all.push_back(c.id);
    if (c.listed) expected.push_back(c.id);
  }
  EXPECT_EQ(listed_ids(ten_newton_metres()), expected);
  // An empty range lists every row.
  EXPECT_EQ(listed_ids(ListRange{}), all);
}

// Each value gets a label line and an indented value line; N·m torques and the alert show two
// decimals, the extension and the angle one.
TEST(JointSettingTooltip, EveryValueWithItsDecimals) {
  JointSettingRecord torque;
  torque.block.set_Measuring_method(1);  // Torque, Peak-hold
  torque.block.Torque_Set_Point = 25010;
  torque.block.Joining_Torque = 1000;
  torque.block.Attention = 80;
  torque.block.Extension = 195;
  torque.block.Angle_Set_Point = 305;
  EXPECT_EQ(joint_setting_tooltip(torque),
            "Measurement Method:\n Torque\nMode:\n Peak-hold\nMeasurement Unit:\n N\u00b7m\nTarget Torque:\n 25.01\n"
            "Alert [%]:\n 80.00\nExtension [mm]:\n 19.5\nTarget Angle [ \u00b0 ]:\n 30.5\nPreload Torque:\n 1.00\n");

  // Switching the copy to Angle in in·lb leaves the target torque blank and shows the 1.000 N·m
  // preload in in·lb at one decimal, 8.9.
  JointSettingRecord angle = torque;
  angle.block.set_Measuring_method(4);
  angle.block.set_Unit(1);  // in·lb: one decimal
  const std::string text = joint_setting_tooltip(angle);
  EXPECT_NE(text.find("Measurement Method:\n Angle\nMode:\n Indicating\nMeasurement Unit:\n in\u00b7lb\n"
                      "Target Torque:\n \nAlert"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Preload Torque:\n 8.9\n"), std::string::npos) << text;
}

}  // namespace
