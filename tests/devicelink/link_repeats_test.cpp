// The link's repeated lines on its log and a test's clock, and the transports' beside them: told
// once each, counted, and the counts told before the link's state changes and when the conversation
// ends. Every link of the program has its log.
#include "devicelink/StateMachine.h"
#include "devicelink/link_fixture.h"
#include "devicelink/repeat_log.h"
#include "devicelink/test_clock.h"
#include "source_scan.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The machine's messages into a record of its own.
struct Recording : StateMachine {
  explicit Recording(Lines *out) : StateMachine(0xE848, 0xE849), out(out) {}
  ~Recording() override { lsm_flush_repeats(&ctx); }
  bool record_line(const char *line) const override {
    out->push_back(line);
    return true;
  }
  Lines *out;
};

// A stretch of noise and bad checksums told once each; the counts come out before the link's state
// changes and when the machine ends.
TEST(RepeatedLinkLines, AreToldOnceAndCountedUpToAStateChangeAndTheEnd) {
  TestClock clock;
  Lines lines;
  {
    Recording m(&lines);
    m.use_clock(clock);
    for (int i = 0; i < 300; ++i) {
      lsm_repeated_message(&m.ctx, "noise\n");
      lsm_repeated_message(&m.ctx, "checksum error\n");
    }
    EXPECT_EQ(lines, (Lines{"noise\n", "checksum error\n"}));
    lines.clear();
    testing::internal::CaptureStderr();
    lsm_set_state(&m.ctx, LSM_UNKNOWN, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines, (Lines{"checksum error (299 more times in under 1 s)\n", "noise (299 more times in under 1 s)\n"}))
        << "told before the state change";
    lines.clear();
    clock.pass(2);
    lsm_repeated_message(&m.ctx, "noise\n");
    EXPECT_EQ(lines, Lines{});
  }
  EXPECT_EQ(lines, Lines{"noise (1 more time in 2 s)\n"}) << "told at the end";
}

// The transports' log counts what no link owns (a read error of the port, a bad checksum of the
// framing): its counts are told before the link's state changes, as the link's are, and when the
// conversation ends, not only when the transports' next line comes, which may be never.
TEST(RepeatedLinkLines, TheTransportsCountsAreToldAtAStateChangeAndWhenTheConversationEnds) {
  TestClock clock;
  Lines lines;
  testing::internal::CaptureStderr();
  {
    Recording m(&lines);
    m.use_clock(clock);
    for (int i = 0; i < 3; ++i) transport_repeated(repeat_stream::error, "ls_read error", "ls_read error -5\n");
    lsm_set_state(&m.ctx, LSM_UNKNOWN, 0);
    for (int i = 0; i < 2; ++i) transport_repeated(repeat_stream::error, "ls_read error", "ls_read error -5\n");
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_match(err, std::regex("ls_read error -5\n"
                                               "ls_read error \\(2 more times in (under 1|1) s\\)\n"
                                               "\tstate reached [0-9]+:0\n"
                                               "ls_read error \\(2 more times in (under 1|1) s\\)\n")))
      << err;
}

// A context without a log tells each line as it comes (the bare link of the link's own tests): in
// the program, only StateMachine makes one, and it gives it its log.
TEST(RepeatedLinkLines, EveryLinkOfTheProgramHasItsLog) {
  const std::regex made(R"(\blsm_init\s*\()");
  const std::regex declared(R"(\bvoid\s+lsm_init\s*\()");
  std::vector<std::string> makers;
  const std::vector<source_scan::SourceFile> files = source_scan::program_sources();
  ASSERT_GT(files.size(), 300u) << "NORVANE_SOURCE_DIR names the source tree";
  for (const source_scan::SourceFile &file : files) {
    const std::string code = source_scan::without_literals(source_scan::without_comments(file.text));
    const auto calls = std::distance(std::sregex_iterator(code.begin(), code.end(), made), std::sregex_iterator()) -
                       std::distance(std::sregex_iterator(code.begin(), code.end(), declared), std::sregex_iterator());
    if (calls > 0) makers.push_back(file.relative);
  }
  EXPECT_EQ(makers, std::vector<std::string>{"devicelink/StateMachine.cpp"});

  name_no_ports();
  testing::internal::CaptureStdout();
  StateMachine machine(0xE848, 0xE849);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(machine.ctx.repeats, &machine.repeats);
  EXPECT_EQ(&machine.repeats.budget, &program_budget()) << "on the program's one budget";
  tgm_link_delete(machine.link);  // the program keeps its link; a test does not
}

}  // namespace
