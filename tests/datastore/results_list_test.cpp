// The stored results as the results list reads them: the date bounds (inclusive, a from-week by its
// Friday), the wrench filter bound unsigned, and results whose fastener or sequence row is gone,
// listed with empty names.

#include "datastore/results_list.h"

#include "Ardelnix_Base/time_zone.h"
#include "Misc/Kalenderwoche.h"
#include "datastore/store_test_db.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;

// Builds a moment from a wall-clock date and time in the process's zone; tm_isdst = -1 leaves it
// to mktime to decide whether summer time is in force, so the same helper serves dates on either
// side of a clock change.
std::time_t local_time(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class ResultsList : public StoreTestDb {
 protected:
  // The zone is set before the base setup, so the local days that local_time builds and the day
  // bounds the tests check are both Berlin days.
  void SetUp() override {
    set_zone("Europe/Berlin");
    StoreTestDb::SetUp();
    // One fastener and one sequence; the results are written by the outside tool.
    sql("insert into joint_setting (id,unit,method,tolerance_fun,torque,name,deleted) values "
        "(1,0,0,1,25,'M8','false');"
        "insert into sequence (id,name,deleted) values (1,'Wheel','false'),(2,'','false');");
  }
  // max_torque 25000 and max_angle 0 are fixed for every row. The defaults point at fastener 1 and
  // sequence 1 from SetUp, so passing 9 for either gives a row whose joined row does not exist.
  void add_result(int id, std::time_t time, unsigned long serno = 4711, int settings_id = 1, int sequence_id = 1) {
    sql("insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values (" +
        std::to_string(id) + "," + std::to_string(serno) + "," + std::to_string(time) + ",25000,0," +
        std::to_string(sequence_id) + "," + std::to_string(settings_id) + ",'false')");
  }
  // The ids are sorted because the expectations do not depend on the order in which load_results
  // returns rows; every caller passes serno 0, which lists all wrenches.
  std::vector<int> ids(uint32_t serno, const ResultDates &dates) {
    std::vector<int> found;
    for (const JointResultRecord &r : load_results(serno, dates)) found.push_back(r.id);
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(ResultsList, DateBoundsAreInclusiveLocalDaysAndAFromWeekCountsAsItsFriday) {
  // Week 10 of 2024 runs from Monday 4 March to Sunday 10 March.
  add_result(1, local_time(2024, 3, 4, 12));      // Monday
  // This is the last second before the Friday, so a from-week bound must leave it out, while a
  // from-day bound of Monday would take it in.
  add_result(2, local_time(2024, 3, 7, 23, 59, 59));  // Thursday, last second
  add_result(3, local_time(2024, 3, 8, 0));       // Friday, first second
  // This is the last second of the Friday, so a to-date of that Friday must still take it in; this
  // shows the upper bound is inclusive.
  add_result(4, local_time(2024, 3, 8, 23, 59, 59));  // Friday, last second
  // This is the first second after the Friday, so "only a to-date" leaves it out.
  add_result(5, local_time(2024, 3, 9, 0));       // Saturday, first second
  // On this day the Berlin clocks jump from 2:00 to 3:00, so the local day lasts 23 hours.
  add_result(6, local_time(2024, 3, 31, 2, 30));  // the day the clocks go forward
  // A default Datum stands for no bound on that side.
  const Ardelnix::Datum none, friday(8, 3, 2024), week_10(Kalenderwoche(10, 2024));
  // If the week did not come out as its Friday, the from-week case below would test something
  // else, so the test stops here.
  ASSERT_EQ(week_10, friday);
  struct Case {
    const char *what;
    ResultDates dates;
    std::vector<int> listed;
  } cases[] = {
      {"no bound", {none, none}, {1, 2, 3, 4, 5, 6}},
      {"only a to-date", {none, friday}, {1, 2, 3, 4}},
      {"only a from-date", {friday, none}, {3, 4, 5, 6}},
      {"a from-week leaves out its Monday to Thursday", {week_10, none}, {3, 4, 5, 6}},
      {"one day", {friday, friday}, {3, 4}},
      {"a day of 23 hours", {Ardelnix::Datum(31, 3, 2024), Ardelnix::Datum(31, 3, 2024)}, {6}},
      {"bounds the wrong way round", {Ardelnix::Datum(9, 3, 2024), friday}, {}},
  };
  // For the wrong-way-round bounds, the expected list is empty: the bounds are not swapped.
  for (const Case &c : cases) EXPECT_THAT(ids(0, c.dates), ElementsAreArray(c.listed)) << c.what;
}

TEST_F(ResultsList, TheWrenchFilterIsUnsignedAndRowsWithoutTheirFastenerOrSequenceShowEmptyNames) {
  const std::time_t t = local_time(2024, 5, 3, 10);
  // 3000000000 is above 2^31 - 1, so it only matches if the wrench filter compares it as an
  // unsigned 32-bit number.
  add_result(1, t, 3000000000ul);
  add_result(2, t, 3000000000ul, 1, 2);
  add_result(3, t, 123);
  // 4294967295 is the largest unsigned 32-bit serial.
  add_result(4, t, 4294967295ul);
  add_result(5, t, 3000000000ul, 9, 1);  // its fastener row is gone
  add_result(6, t, 3000000000ul, 1, 9);  // its sequence row is gone
  EXPECT_THAT(ids(0, {}), ElementsAreArray({1, 2, 3, 4, 5, 6}));
  // Rows 5 and 6 are still listed, so a missing fastener or sequence row does not drop a result
  // from the list.
  EXPECT_THAT(ids(3000000000u, {}), ElementsAreArray({1, 2, 5, 6}));
  EXPECT_THAT(ids(4294967295u, {}), ElementsAreArray({4}));
  EXPECT_THAT(ids(99, {}), ElementsAreArray(std::vector<int>{}));
  // Listing leaves all six rows in place.
  EXPECT_EQ(count("joint_data"), 6);

  std::vector<JointResultRecord> records = load_results(3000000000u, {});
  ASSERT_EQ(records.size(), 4u);
  // After sorting by id, records[2] is result 5 (fastener 9 missing) and records[3] is result 6
  // (sequence 9 missing).
  std::sort(records.begin(), records.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
  for (const JointResultRecord &r : records) {
    EXPECT_EQ(r.serno, 3000000000u);
    EXPECT_EQ(r.max_torque, 25000);
  }
  EXPECT_EQ(records[0].joint_setting.name, "M8");
  EXPECT_EQ(records[0].sequence_name, "Wheel");
  EXPECT_EQ(records[2].joint_setting.name, "");
  // With no fastener row, the setting reads as empty: no name and a set point of 0.
  EXPECT_EQ(records[2].joint_setting.block.Torque_Set_Point, 0);
  EXPECT_EQ(records[2].sequence_name, "Wheel");
  EXPECT_EQ(records[3].joint_setting.name, "M8");
  EXPECT_EQ(records[3].sequence_name, "");

  // Such a row is deleted as listed like any other.
  EXPECT_EQ(delete_listed_results({records[2], records[3]}), StoredRow::as_loaded);
  EXPECT_THAT(ids(0, {}), ElementsAreArray({1, 2, 3, 4}));
}

TEST_F(ResultsList, ARowIsRebuiltWithItsFastenerVerdictAndAssemblyObjectNullsGivingZero) {
  // The padded ident is read back trimmed as "car 7". Fastener 2 has a NULL name and no torque.
  sql("insert into assembly_object (id,ident) values (3,'  car 7  ');"
      "insert into joint_setting (id,name,deleted) values (2,NULL,'false');");
  add_result(1, 1700000000u);
  // Result 2 points at fastener 2 and at sequence 2, whose name is empty. Its time is the largest
  // unsigned 32-bit value.
  add_result(2, 4294967295u, 4711, 2, 2);
  sql("update joint_data set assembly_object=3, max_angle=-12.5 where id=1; update joint_data set max_torque=NULL "
      "where id=2");
  int pulses = 0;
  // The callback is called while rows are read; with two rows it runs twice.
  std::vector<JointResultRecord> records = load_results(0, {}, [&] { ++pulses; });
  EXPECT_EQ(pulses, 2);
  ASSERT_EQ(records.size(), 2u);
  std::sort(records.begin(), records.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
  EXPECT_EQ(records[0].time, 1700000000u);
  EXPECT_EQ(records[0].assembly_ident, "car 7");
  EXPECT_EQ(records[0].sequence_name, "Wheel");
  EXPECT_EQ(records[0].angle(), -13);  // rounded half away from zero
  EXPECT_TRUE(records[0].tolerance_ok);  // 25 N·m on a target of 25 N·m
  // The fastener's stored torque of 25 gives a set point of 25 × 1000 = 25000.
  EXPECT_EQ(records[0].joint_setting.block.Torque_Set_Point, 25000);
  EXPECT_EQ(records[1].time, 4294967295u);
  // A NULL max_torque reads as 0.
  EXPECT_EQ(records[1].max_torque, 0);
  EXPECT_EQ(records[1].sequence_name, "");
  EXPECT_EQ(records[1].assembly_ident, "");
  EXPECT_EQ(records[1].joint_setting.name, "");
  // A NULL name reads as empty, and a fastener with no stored torque gives a set point of 0.
  EXPECT_EQ(records[1].joint_setting.block.Torque_Set_Point, 0);
}

TEST_F(ResultsList, DeletingAListedRowCommitsItAtOnceAndAMissingTableThrows) {
  add_result(1, 1700000000u);
  add_result(2, 1700000000u);
  const std::vector<JointResultRecord> listed = load_results(0, {});
  ASSERT_EQ(listed.size(), 2u);
  // The row with id 1 is picked from either position, because the listing order is not assumed.
  EXPECT_EQ(delete_listed_results({listed[0].id == 1 ? listed[0] : listed[1]}), StoredRow::as_loaded);
  // Right after the call only row 2 remains, so the delete needs no separate commit step.
  EXPECT_EQ(sql("select id from joint_data"), "2");
  // The new table lacks the columns that load_results reads, so the read fails and throws
  // SQLerror_sqlite instead of returning an empty list.
  sql("drop table joint_data; create table joint_data (id integer primary key, serno int)");
  EXPECT_THROW(load_results(0, {}), SQLerror_sqlite);
}

// Rows another program stored above 2^31, as the program's own later inserts then go: each is listed
// as itself and deleted alone, the next one too.
TEST_F(ResultsList, IdsBeyond32BitsAreListedAndDeletedEachAsItself) {
  // 2147483647 is the largest signed 32-bit id; the other two ids lie above it.
  sql("insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values "
      "(2147483647,4711,1700000000,25000,0,1,1,'false'),(3000000000,4711,1700000060,25000,0,1,1,'false'),"
      "(3000000001,4711,1700000120,25000,0,1,1,'false')");
  std::vector<JointResultRecord> listed = load_results(0, {});
  // The ids are kept as int64_t, since two of them do not fit in an int.
  std::vector<int64_t> listed_ids;
  for (const JointResultRecord &r : listed) listed_ids.push_back(r.id);
  std::sort(listed_ids.begin(), listed_ids.end());
  EXPECT_EQ(listed_ids, (std::vector<int64_t>{2147483647, 3000000000, 3000000001}));
  // Each row is deleted on its own, and each delete must report as_loaded.
  for (const int64_t id : {int64_t(3000000000), int64_t(3000000001)}) {
    const auto row =
        std::find_if(listed.begin(), listed.end(), [id](const JointResultRecord &r) { return r.id == id; });
    ASSERT_NE(row, listed.end());
    EXPECT_EQ(delete_listed_results({*row}), StoredRow::as_loaded) << id;
  }
  // Only the row at 2^31 - 1 remains, so each delete removed its own row and no other.
  EXPECT_EQ(sql("select group_concat(id) from joint_data"), "2147483647");
}

}  // namespace
