// The program's own lines on standard output and error, through its log of repeated lines: each
// way to tell one (a composed line, a stream for code that writes to one, a rule's labelled lines)
// tells a kind once and counts the rest, and what is counted is told when the program ends, by an
// exit or by a failed check.
#include "Misc/Check.h"
#include "Misc/program_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>

namespace {

// What was told, a count told in the second after its line read as one told in it: the test's
// lines may straddle a second of the clock.
std::string within_a_second(const std::string &told) {
  return std::regex_replace(told, std::regex(" in 1 s\\)"), " in under 1 s)");
}

struct Way {
  const char *name;
  std::function<void()> tell;  // what the program does three times
  const char *told;            // on standard error, the counts once the logs are flushed
};

TEST(ProgramOutput, EachWayTellsAKindOnceAndCountsTheRest) {
  const Way ways[] = {
      {"a line without a key is its own kind", [] { program_line(repeat_stream::error) << "saving now"; },
       "saving now\nsaving now (2 more times in under 1 s)\n"},
      {"a key names the kind of a line with a changing detail",
       [] {
         static int step = 0;
         program_line(repeat_stream::error, "JS id") << "JS id " << ++step;
       },
       "JS id 1\nJS id (2 more times in under 1 s)\n"},
      {"an empty line tells nothing", [] { program_line(repeat_stream::error) << ""; }, ""},
      {"each line written to the stream, when its line feed comes",
       [] {
         program_stream(repeat_stream::error) << "remove_line(row=5)\n" << "open(";
         program_stream(repeat_stream::error) << ")\n";
       },
       "remove_line(row=5)\nopen()\nopen() (2 more times in under 1 s)\nremove_line(row=5) (2 more times in under 1 s)\n"},
      {"the stream's lines under its key",
       [] { program_stream(repeat_stream::error, "xls word") << "int 1\nint 2\n"; },
       "int 1\nxls word (5 more times in under 1 s)\n"},
      {"each labelled line under its label",
       [] { program_labelled_lines(repeat_stream::error, "tol RANGES NM:1,0.2\nangle RANGES:1,0\nno label\n"); },
       "tol RANGES NM:1,0.2\nangle RANGES:1,0\nno label\n"
       "angle RANGES: (2 more times in under 1 s)\nno label (2 more times in under 1 s)\n"
       "tol RANGES NM: (2 more times in under 1 s)\n"},
  };
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    repeat_forget_all(program_budget());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) way.tell();
    repeat_flush_all(program_budget());
    EXPECT_EQ(within_a_second(testing::internal::GetCapturedStderr()), way.told);
  }
}

// The program ends with counts not yet told: an exit tells them, and so does a failed check before
// its own line, which comes whatever the budget, after the count of what the budget held back (the
// noise's count among it).
TEST(ProgramOutputDeathTest, TheCountsAreToldWhenTheProgramEnds) {
  EXPECT_EXIT(
      {
        for (int i = 0; i < 3; ++i) program_line(repeat_stream::error) << "noise";
        std::exit(0);
      },
      testing::ExitedWithCode(0), "noise\nnoise \\(2 more times in (under 1|1) s\\)\n");
  EXPECT_DEATH(
      {
        for (int i = 0; i < 3; ++i) program_line(repeat_stream::error) << "noise";
        program_budget().allowance = 0;
        program_budget().budget = 0;
        for (int i = 0; i < 4; ++i) program_line(repeat_stream::error) << "checksum error";
        ADN_CHECK(1 == 2);
      },
      "noise\n6 more lines of 2 kinds in (under 1|1) s\n.*Assertion `1 == 2' failed\\.\n");
}

}  // namespace
