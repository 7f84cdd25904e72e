// The rows of the sequence lists.

#include "app/SequenceRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(SequenceRows, ColumnsOfTheListRows) {
  JointSettingRecord m8;
  m8.id = 12;
  m8.name = "M8";
  m8.block.Torque_Set_Point = 25000;
  cH_RowDataBase step(new SequenceRow(m8, 2));
  SequenceRecord cover;
  cover.id = 300;
  cover.name = "Cover";
  cover.steps = {1, 2, 3, 4};
  cH_RowDataBase listed(new SequenceListRow(cover));
  SequenceRecord single;
  single.id = 263;
  single.name = "M8";
  single.steps = {263};
  cH_RowDataBase fastener(new SequenceListRow(single, true));
  SequenceRecord r;
  r.name = "Wheel";
  r.steps = {0, 2, 2};
  testing::internal::CaptureStdout();
  cH_RowDataBase wrench(new SequenceInKeyRow(r, 5));
  // One kind of line: the first step told, the others counted.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "JS id 0\n");

  struct Case { const cH_RowDataBase *row; unsigned column; std::string text; int number; };
  for (const Case &c : std::vector<Case>{{&step, 0, "2", 2},       {&step, 1, "M8", -1},
                                         {&step, 2, "Torque", -1}, {&step, 3, "25.00N·m", 25},
                                         {&step, 4, "", -1},       {&step, 9, "", -1},
                                         {&listed, 0, "300", 300}, {&listed, 1, "Cover", -1},
                                         {&listed, 2, "4", 4},     {&listed, 3, "", -1},
                                         {&fastener, 0, "10263", 10263}, {&fastener, 1, "M8", -1},
                                         {&wrench, 0, "5", 5},     {&wrench, 1, "Wheel", -1},
                                         {&wrench, 2, "3", 3},     {&wrench, 3, "", -1}}) {
    cH_EntryValueBase v = (*c.row)->column_value(c.column, nullptr);
    EXPECT_EQ(v->text(), c.text) << c.column;
    EXPECT_EQ(v->int_value(), c.number) << c.column;
  }

  // A fastener id whose Id would leave 64 bits, or fall among the sequences' (at or below the
  // offset), shows the sign; every other its sum.
  for (const auto &[id, text] : std::vector<std::pair<int64_t, std::string>>{
           {INT64_MAX, "?"}, {INT64_MAX - 9999, "?"}, {INT64_MAX - 10000, "9223372036854775807"},
           {1, "10001"}, {0, "?"}, {-1, "?"}, {INT64_MIN, "?"}}) {
    single.id = id;
    EXPECT_EQ(SequenceListRow(single, true).column_value(0, nullptr)->text(), text) << id;
  }

  // Only a sequence row is found by its id; a fastener row keeps the fastener's full id.
  EXPECT_TRUE(is_row_with_id(listed, 300));
  EXPECT_FALSE(is_row_with_id(listed, 44));
  EXPECT_FALSE(is_row_with_id(fastener, 263));
  EXPECT_FALSE(is_row_with_id(step, 12));
  EXPECT_EQ(static_cast<const SequenceListRow &>(*fastener).id(), 263);

  // Renumbering a step changes only its number cell.
  const SequenceRow &s = static_cast<const SequenceRow &>(*step);
  s.step_number = 1;
  EXPECT_EQ(step->column_value(0, nullptr)->int_value(), 1);
  EXPECT_EQ(s.fastener_id(), 12);
}

}  // namespace
