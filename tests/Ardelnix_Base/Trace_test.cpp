#include "Trace.h"

#include "Misc/program_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// The trace state is process-wide: every test starts from the initial state and leaves it.
class TraceTest : public ::testing::Test {
 protected:
  std::ostringstream captured;
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    Trace::enabled_parts = 0;
    Trace::out = nullptr;
    Trace::depth = 0;
  }
};

TEST_F(TraceTest, ChannelsSwitchSingleBits) {
  EXPECT_FALSE(Trace::enabled(0));
  Trace::enable(31);
  // The first enable picks standard error, through the program's log of repeated lines.
  EXPECT_EQ(Trace::out, &program_stream(repeat_stream::error));
  EXPECT_TRUE(Trace::enabled(31));
  EXPECT_FALSE(Trace::enabled(30));
  Trace::enable(0);
  EXPECT_EQ(Trace::enabled_parts, 0x80000001u);
  Trace::enable(31, false);
  EXPECT_EQ(Trace::enabled_parts, 0x00000001u);
  EXPECT_FALSE(Trace::enabled(32));
  EXPECT_FALSE(Trace::enabled(-1));
}

TEST_F(TraceTest, LinesAreIndentedByNesting) {
  Trace::out = &captured;
  Trace::begin_call("outer") << trace_value("n", 3u) << ")\n";
  Trace::begin_call("inner") << trace_value("name", std::string("row 1")) << ' ' << trace_value("p", (void *)nullptr)
                             << ")\n";
  Trace::end_call();
  Trace::end_call();
  Trace::end_call();  // unmatched: the depth goes negative ...
  EXPECT_EQ(Trace::depth, -1);
  Trace::begin_call("next") << ")\n";  // ... and the next line starts unindented again
  EXPECT_EQ(captured.str(), "outer(n=3)\n inner(name=row 1 p=0)\nnext()\n");
  EXPECT_EQ(Trace::depth, 1);
}

TEST_F(TraceTest, EnvironmentSwitch) {
  const char *variable = "NORVANE_TRACE_TEST_SWITCH";
  unsetenv(variable);
  { Trace::EnvSwitch unset(variable, 3); }
  EXPECT_FALSE(Trace::enabled(3));
  EXPECT_EQ(Trace::out, nullptr);  // nothing can have been written
  setenv(variable, "", 1);  // set, even to nothing, switches on
  { Trace::EnvSwitch empty(variable, 3); }
  EXPECT_TRUE(Trace::enabled(3));
  unsetenv(variable);
}

TEST_F(TraceTest, ChannelNumbersAreHandedOutInTurn) {
  const int first = Trace::new_channel();
  EXPECT_EQ(Trace::new_channel(), first + 1);
}

TEST(TraceDeathTest, ChannelBeyond31Aborts) {
  EXPECT_DEATH(Trace::enable(32), "\\(unsigned int\\)\\(c\\)<sizeof\\(enabled_parts\\)\\*8");
  EXPECT_DEATH(Trace::enable(-1), "enabled_parts");
}

TEST(IsOneOf, EitherOfTwoValues) {
  EXPECT_TRUE(is_one_of(-5, -8, -5));
  EXPECT_TRUE(is_one_of(-8, -8, -5));
  EXPECT_FALSE(is_one_of(0, -8, -5));
  enum Response { ok = -5, yes = -8, no = -9 };
  EXPECT_TRUE(is_one_of(yes, ok, yes));
  EXPECT_FALSE(is_one_of(no, ok, yes));
  int answer = -5;
  EXPECT_TRUE(is_one_of(answer, ok, yes));  // an int answer against enum values
}

}  // namespace
