// Name filter, sequence record copies and the rows of the sequence lists.

#include "app/SequenceRecord.h"
#include "app/SequenceRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// filter_name removes bytes outside its allowed set one at a time and prints a "vor erase"/"nach
// erase" pair to stdout around each removal. A multi-byte letter therefore costs one pair per
// byte: two umlauts of two bytes each give four pairs.
TEST(FilterName, DropsEveryByteOutsideTheAllowedSetWithATracePairEach) {
  struct Case { std::string in, out; std::string trace; };
  const std::vector<Case> cases = {
      {"M8 flange_2 (new).v3", "M8 flange_2 (new).v3", ""},
      {"", "", ""},
      {"a-b/c", "abc", "vor erase a-b/c\nnach erase ab/c\nvor erase ab/c\nnach erase abc\n"},
      // Two umlauts at the end go with all four of their bytes; the blank before them stays.
      {"Mutter \xc3\xa4\xc3\xb6", "Mutter ",
       "vor erase Mutter \xc3\xa4\xc3\xb6\nnach erase Mutter \xa4\xc3\xb6\n"
       "vor erase Mutter \xa4\xc3\xb6\nnach erase Mutter \xc3\xb6\n"
       "vor erase Mutter \xc3\xb6\nnach erase Mutter \xb6\n"
       "vor erase Mutter \xb6\nnach erase Mutter \n"},
      {"--x", "x", "vor erase --x\nnach erase -x\nvor erase -x\nnach erase x\n"},
      {std::string("t\tab\x7f", 5), "tab", std::string("vor erase t\tab\x7f\nnach erase tab\x7f\nvor erase tab\x7f\nnach erase tab\n")},
  };
  for (const Case &c : cases) {
    // The trace goes to stdout, so it is captured for each case and compared before the result.
    testing::internal::CaptureStdout();
    std::string out = filter_name(c.in);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// Default fields are zero, and a copied record's steps are independent of the original's.
TEST(SequenceRecord, ACopyOwnsItsSteps) {
  SequenceRecord a;
  // The five counters of a default record add up to 0.
  EXPECT_EQ(a.tag + a.length + a.position + a.step_count + a.single_fastener, 0);
  a.name = "S1";
  a.steps = {3, 5};
  // Growing b's steps and changing its first entry must leave a's {3, 5} as they were.
  SequenceRecord b = a;
  b.steps.push_back(7);
  b.steps[0] = 9;
  EXPECT_EQ(a.steps, (std::vector<int>{3, 5}));
}

// Text cells give -1 as their number, and columns past a row's last give empty text and -1; column
// 3 of the step row gives 25 for "25.00N·m".
TEST(SequenceRows, ColumnsOfTheListRows) {
  cH_RowDataBase step(new SequenceRow(12, "M8", "Torque", "25.00N·m", 2));
  cH_RowDataBase listed(new SequenceListRow(300, "Cover", 4));
  SequenceRecord r;
  r.name = "Wheel";
  r.steps = {0, 2, 2};
  // Building the row prints one "JS id" line per step, duplicates included: steps {0, 2, 2} give
  // three lines, and column 2 shows their count 3.
  testing::internal::CaptureStdout();
  cH_RowDataBase wrench(new SequenceInKeyRow(r, 5));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "JS id 0\nJS id 2\nJS id 2\n");

  struct Case { const cH_RowDataBase *row; unsigned column; std::string text; int number; };
  for (const Case &c : std::vector<Case>{{&step, 0, "2", 2},       {&step, 1, "M8", -1},
                                         {&step, 2, "Torque", -1}, {&step, 3, "25.00N·m", 25},
                                         {&step, 4, "", -1},       {&step, 9, "", -1},
                                         {&listed, 0, "300", 300}, {&listed, 1, "Cover", -1},
                                         {&listed, 2, "4", 4},     {&listed, 3, "", -1},
                                         {&wrench, 0, "5", 5},     {&wrench, 1, "Wheel", -1},
                                         {&wrench, 2, "3", 3},     {&wrench, 3, "", -1}}) {
    cH_EntryValueBase v = (*c.row)->column_value(c.column, nullptr);
    EXPECT_EQ(v->text(), c.text) << c.column;
    EXPECT_EQ(v->int_value(), c.number) << c.column;
  }

  // Renumbering a step changes only its number cell.
  const SequenceRow &s = static_cast<const SequenceRow &>(*step);
  // step_number is set through a const reference, so the row the handle holds is renumbered in
  // place, and its fastener id 12 stays.
  s.step_number = 1;
  EXPECT_EQ(step->column_value(0, nullptr)->int_value(), 1);
  EXPECT_EQ(s.fastener_id(), 12);
}

}  // namespace
