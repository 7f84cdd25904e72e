// Name filter and sequence record copies.

#include "records/SequenceRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// filter_name removes one disallowed byte per erase and prints the string before and after each
// erase, so the trace holds one vor/nach pair per removed byte. Letters, digits, blank,
// underscore, parentheses and dots stay; '-', '/', tab, DEL and every byte of a multibyte UTF-8
// character go.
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
    // The trace goes to stdout, so stdout is captured around each call.
    testing::internal::CaptureStdout();
    std::string out = filter_name(c.in);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(SequenceRecord, ACopyOwnsItsSteps) {
  SequenceRecord a;
  // A default record has all five counters at zero.
  EXPECT_EQ(a.tag + a.length + a.position + a.step_count + a.single_fastener, 0);
  a.name = "S1";
  a.steps = {3, 5};
  // Growing and changing b's steps must leave a's steps as they were.
  SequenceRecord b = a;
  b.steps.push_back(7);
  b.steps[0] = 9;
  EXPECT_EQ(a.steps, (std::vector<int64_t>{3, 5}));
}

}  // namespace
