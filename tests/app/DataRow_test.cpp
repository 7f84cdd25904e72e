// The cells of the results list row.

#include "app/DataRow.h"

#include "Misc/EntryValueFixed.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

JointResultRecord torque_result() {
  JointResultRecord r;
  r.id = 17;
  r.serno = 4711;
  r.max_torque = 25300;
  r.assembly_ident = "A-1";
  r.tolerance_ok = true;
  JointSettingBlock &b = r.joint_setting.block;
  r.joint_setting.name = "M8";
  b.Torque_Set_Point = 25000;
  b.set_Tolerance_Function_Torque(1);
  b.Lower_Tolerance_Limit_Torque = b.Upper_Tolerance_Limit_Torque = 1638;  // 5 %
  b.Angle_Set_Point = 900;
  b.set_Tolerance_Function_Angle(1);
  return r;
}

JointResultRecord angle_result(int method) {
  JointResultRecord r;
  r.sequence_name = "Wheel";
  r.max_torque = 20000;
  r.set_angle(-32768);
  JointSettingBlock &b = r.joint_setting.block;
  b.set_Measuring_method(method);
  b.set_Unit(1);
  b.Torque_Set_Point = 25000;
  b.Joining_Torque = 5000;
  b.Angle_Set_Point = 900;
  b.set_Tolerance_Function_Torque(2);
  b.Lower_Tolerance_Limit_Torque = 1638;
  b.Upper_Tolerance_Limit_Torque = 3277;
  b.set_Tolerance_Function_Angle(2);
  b.Lower_Tolerance_Limit_Angle = b.Upper_Tolerance_Limit_Angle = 3277;  // 10 %, absolute
  return r;
}

// A number cell is checked by its text, a fixed-point cell by its scaled value and decimals.
struct Cell { unsigned column; std::string text; int scaled = INT_MIN; int decimals = 0; };

void expect_cells(const JointResultRecord &record, const std::vector<Cell> &cells) {
  cH_RowDataBase row(new DataRow(record));
  for (const Cell &c : cells) {
    cH_EntryValueBase v = row->column_value(c.column, nullptr);
    const auto *fixed = dynamic_cast<const EntryValueFixedBase *>(&*v);
    if (c.scaled == INT_MIN) {
      EXPECT_EQ(fixed, nullptr) << "column " << c.column;
      EXPECT_EQ(v->text(), c.text) << "column " << c.column;
    } else {
      ASSERT_NE(fixed, nullptr) << "column " << c.column;
      EXPECT_EQ(fixed->scaled(), c.scaled) << "column " << c.column;
      EXPECT_EQ(fixed->decimals(), c.decimals) << "column " << c.column;
    }
  }
}

TEST(DataRowCells, TorqueMethodInNewtonMetres) {
  expect_cells(torque_result(), {{0, ""},
                                 {1, "17"},
                                 {2, "A-1"},
                                 {3, "4711"},
                                 {4, "direct"},
                                 {5, ""},
                                 {6, "M8"},
                                 {7, "", 2500, 2},
                                 {8, "", 2530, 2},
                                 {9, "-5.0%/+5.0%"},
                                 {10, "-"},
                                 {11, "-"},
                                 {12, "-/-"},
                                 {13, "-"},
                                 {14, "N·m"},
                                 {15, "Torque"},
                                 {17, "OK"},
                                 {18, ""}});
}

TEST(DataRowCells, AngleMethodsInInchPounds) {
  // Angle(+Torque): torques with one decimal, the preload with two; absolute tolerances.
  expect_cells(angle_result(12), {{4, "edited"},
                                  {5, "Wheel"},
                                  {7, "", 2213, 1},
                                  {8, "", 1770, 1},
                                  {9, "-11.1in·lb/+22.1in·lb"},
                                  {10, "", 900, 1},
                                  {11, "", -32768, 1},
                                  {12, "-9°/+9°"},
                                  {13, "", 4425, 2},
                                  {14, "in·lb"},
                                  {15, "Angle(+Torque)"},
                                  {17, "Failed"}});
  // Angle alone: no target torque and no torque tolerance.
  expect_cells(angle_result(4), {{7, "-"}, {9, "-/-"}, {10, "", 900, 1}, {12, "-9°/+9°"}});
  JointResultRecord percent = angle_result(8);
  percent.joint_setting.block.set_Tolerance_Function_Angle(1);
  expect_cells(percent, {{9, "-11.1in·lb/+22.1in·lb"}, {12, "-10%/+10%"}});
}

time_t local_noon(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST(DataRowCells, TimeColumnFollowsTheCumulation) {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  struct Case { int key; time_t time; std::string text; int family; };
  const std::vector<Case> cases = {
      {2, local_noon(2024, 12, 30), "2025/Week 1", EntryValueBase::family_base},
      {2, local_noon(2021, 1, 1), "2020/Week 53", EntryValueBase::family_base},
      {3, local_noon(2024, 5, 3), "2024'5", EntryValueBase::family_base},
      {4, local_noon(2024, 5, 3), "2024/Quarter 2", EntryValueBase::family_base},
      {5, local_noon(2024, 5, 3), "2024", EntryValueBase::family_base},
      {1, local_noon(2024, 5, 3), "", EntryValueBase::family_date},
      {0, local_noon(2024, 5, 3), "", EntryValueBase::family_timestamp},
      {9, local_noon(2024, 5, 3), "", EntryValueBase::family_timestamp},
      // No calendar week is computed beyond 2037: such a result keeps its time.
      {2, INT32_MAX, "", EntryValueBase::family_timestamp},
  };
  for (const Case &c : cases) {
    set_results_cumulation_source([&] { return c.key; });
    JointResultRecord r;
    r.time = int32_t(c.time);
    cH_RowDataBase row(new DataRow(r));
    cH_EntryValueBase v = row->column_value(16, nullptr);
    EXPECT_EQ(v->family(), c.family) << c.key << " " << c.time;
    if (c.family == EntryValueBase::family_base) {
      EXPECT_EQ(v->text(), c.text) << c.key;
    }
  }
  set_results_cumulation_source(nullptr);
  JointResultRecord r;
  r.time = int32_t(local_noon(2024, 5, 3));
  EXPECT_EQ(DataRow(r).column_value(16, nullptr)->family(), EntryValueBase::family_timestamp);
}

// A stored value its field could not hold shows the sign in its cell and in what rests on it (an
// absolute tolerance on its target, the verdict), never the field's nearest value; so does a torque
// that in the chosen unit is past what the cell's number holds.
TEST(DataRowCells, WhatTheFieldsCouldNotHoldShowsTheSign) {
  JointResultRecord torque = torque_result();
  torque.unfit = JointResultRecord::serno_field | JointResultRecord::torque_field | JointResultRecord::time_field;
  torque.joint_setting.unfit_fields = {"torque", "upper torque tolerance"};
  torque.joint_setting.block.Torque_Set_Point = INT32_MIN;
  expect_cells(torque, {{1, "17"}, {3, "?"}, {7, "?"}, {8, "?"}, {9, "-5.0%/+?%"}, {16, "?"}, {17, "?"}});

  JointResultRecord angle = angle_result(12);
  angle.unfit = JointResultRecord::angle_field;
  angle.joint_setting.unfit_fields = {"angle", "joining torque"};
  expect_cells(angle, {{7, "", 2213, 1}, {8, "", 1770, 1}, {9, "-11.1in·lb/+22.1in·lb"}, {10, "?"}, {11, "?"},
                       {12, "-?°/+?°"}, {13, "?"}, {17, "?"}});
  angle.unfit = 0;
  angle.joint_setting.unfit_fields = {"extension", "attention"};  // shown in no cell of the list
  expect_cells(angle, {{10, "", 900, 1}, {11, "", -32768, 1}, {12, "-9°/+9°"}, {13, "", 4425, 2}, {17, "Failed"}});
  angle.joint_setting.unfit_fields = {"torque"};
  expect_cells(angle, {{7, "?"}, {9, "-?in·lb/+?in·lb"}, {17, "?"}});

  // 2,147,483.647 N·m in ft·oz with two decimals is past 32 bits: not a wrapped negative number.
  JointResultRecord large = torque_result();
  large.joint_setting.block.set_Unit(3);
  large.joint_setting.block.Torque_Set_Point = INT32_MAX;
  large.max_torque = 1800000000;
  expect_cells(large, {{7, "?"}, {8, "", 2124179053, 2}, {14, "ft·oz"}});
}

// A result dated where no calendar week is computed keeps its time stamp in the week cumulation:
// the cell never throws into the toolkit's cell callback.
TEST(DataRowCells, WeekCumulationOutsideTheWeekYearsGivesTheTimeStamp) {
  struct Case { const char *zone; uint32_t time; const char *what; };
  const Case cases[] = {
      {"America/New_York", 0, "1969-12-31 local"},
      {"Europe/Berlin", 0xFFFFFFFFu, "2106-02-07"},
  };
  set_results_cumulation_source([] { return 2; });
  for (const Case &c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    JointResultRecord r;
    r.time = c.time;
    cH_EntryValueBase v;
    ASSERT_NO_THROW(v = DataRow(r).column_value(16, nullptr)) << c.what;
    EXPECT_EQ(v->family(), EntryValueBase::family_timestamp) << c.what;
    EXPECT_NO_THROW((void)v->text()) << c.what;
  }
  set_results_cumulation_source(nullptr);
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
}

}  // namespace
