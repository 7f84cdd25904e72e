// The fastener list's rows, read from fixture databases the sqlite3 tool wrote.

#include "datastore/joint_setting_store.h"

#include "datastore/store_test_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FastenerList : public StoreTestDb {
 protected:
  void add(int id, const std::string &name, int method, const std::string &torque, const std::string &preload,
           const std::string &deleted = "'false'") {
    const std::string out =
        cli("insert into joint_setting (id,name,unit,method,torque,joining_torque,deleted) values (" +
            std::to_string(id) + "," + name + ",0," + std::to_string(method) + "," + torque + "," + preload + "," +
            deleted + ")");
    ASSERT_EQ(out, "");
  }
  std::vector<int> listed_ids(const ListBounds &bounds) {
    std::vector<int> ids;
    for (const JointSettingRecord &r : fastener_list_records(bounds)) ids.push_back(r.id);
    return ids;
  }
};

// The bounds of a 10 N·m wrench: 1.0 to 10.169 N·m.
const ListBounds ten_newton_metres{true, 1.0f, 10.169f};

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
  const std::vector<JointSettingRecord> rows = fastener_list_records(ListBounds{});
  ASSERT_EQ(listed_ids(ListBounds{}), (std::vector<int>{3, 5, 7, 9, 263}));
  const JointSettingRecord &m5 = rows[1];
  EXPECT_EQ(m5.name, "M5");
  EXPECT_EQ(m5.sequence_count, 3);
  EXPECT_EQ(m5.result_count, 3);
  EXPECT_EQ(m5.block.Torque_Set_Point, 5000);
  EXPECT_EQ(rows[0].sequence_count, 1);
  EXPECT_EQ(rows[0].result_count, 0);
  EXPECT_EQ(rows[4].id, 263);
  EXPECT_EQ(rows[4].name, "M263");
  EXPECT_EQ(rows[4].block.Position, 7);
}

TEST_F(FastenerList, ConnectedWrenchListsOnlyWhatItsRangeHolds) {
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
  EXPECT_EQ(listed_ids(ten_newton_metres), expected);
  EXPECT_EQ(listed_ids(ListBounds{}), all);
}

}  // namespace
