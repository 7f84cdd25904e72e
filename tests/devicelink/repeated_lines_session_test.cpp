// A line that keeps sending during a read: what the program prints follows the time that passes,
// not the number of telegrams, and still names what came and how often.
#include "corvan_session.h"
#include "tools/wrench-sim/wsim_frame.h"
#include "tools/wrench-sim/wsim_transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>
#include <string>

namespace {

using corvan_test::Session;

struct Chatter {
  const char *name;
  wsim::Bytes bytes;
  unsigned every_ms;
  const char *event;  // the line each telegram (or stretch of noise) would have printed
  // Whether it comes more than once for certain: noise is told once a stretch between a telegram or
  // a time-out and the next, and a line that never falls silent for a read time-out may bring none.
  bool repeats;
};

wsim::Bytes chatter_answer(uint8_t command, wsim::Bytes payload) {
  wsim::Telegram t;
  t.command = command;
  t.payload = std::move(payload);
  return wsim::encode(t);
}

int printed_lines(const std::string &text) { return int(std::count(text.begin(), text.end(), '\n')); }

int times_printed(const std::string &text, const std::string &line) {
  int n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

// The counts told of `event`, summed.
long told_repeats(const std::string &text, const std::string &event) {
  const std::regex summary(std::regex_replace(event, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           R"( \((\d+) more times? in (under 1|\d+) s\))");
  long sum = 0;
  std::istringstream in(text);
  std::smatch m;
  for (std::string l; std::getline(in, l);)
    if (std::regex_match(l, m, summary)) sum += std::stol(m[1]);
  return sum;
}

class ChatteringLine : public testing::TestWithParam<Chatter> {};

// The idle poll's answer (another command's answer during a read), the answer to a lock (asked by
// no one) and noise bytes, every 1 and every 5 ms from the third memory request on; noise every
// 15 ms as well, where each byte comes after a read time-out and would be a line of its own.
// Counts are told each second here (the program's period is longer), so that a few seconds of
// chatter show several of them.
TEST_P(ChatteringLine, FillsNoLog) {
  const Chatter &c = GetParam();
  constexpr unsigned chatter_ms = 3000;
  constexpr std::time_t period_s = 1;
  wsim::Knobs knobs;
  knobs.chatter = c.bytes;
  knobs.chatter_every_ms = c.every_ms;
  knobs.chatter_from = wsim::Selector::parse("12#3");
  knobs.chatter_for_ms = chatter_ms;

  bool began = false;
  double elapsed_s = 0;
  long chatter_sent = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    Session s(corvan_test::kestro(corvan_test::many_fasteners(40)), knobs);
    s.conversation->repeats.period_s = period_s;
    // The program's monotonic seconds are the test clock's: they go on with the real ones here, as
    // well as where the idle handler's wait turns them.
    const auto start = std::chrono::steady_clock::now();
    auto synced = start;
    const auto follow = [&] {
      const auto now = std::chrono::steady_clock::now();
      elapsed_s = std::chrono::duration<double>(now - start).count();
      for (; now - synced >= std::chrono::seconds(1); synced += std::chrono::seconds(1)) s.clock.pass(1);
    };
    began = s.run_until(
        [&] {
          follow();
          return s.transcript().find("chatter begins") != std::string::npos;
        },
        30);
    s.run_until(
        [&] {
          follow();
          return false;
        },
        chatter_ms / 1000.0 + 1);
    s.end_program();  // what was not told yet is told at the end
    follow();
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(s.transcript_path()))
      chatter_sent += e.direction == "W>H" && e.remark == "chatter";
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(began) << err;
  SCOPED_TRACE(std::to_string(chatter_sent) + " chatter telegrams in " + std::to_string(elapsed_s) + " s");
  ASSERT_GT(chatter_sent, long(chatter_ms / c.every_ms / 10)) << "the chatter came";

  // Each event a line, a count a period and one at the end; the read's own lines besides (about
  // a hundred, more where a busy machine makes it read again). A line per telegram is thousands.
  const int bound = 200 + 12 * int(elapsed_s / period_s + 1);
  EXPECT_LE(printed_lines(out), bound) << out.substr(0, 4000);
  EXPECT_LE(printed_lines(err), bound) << err.substr(0, 4000);
  // The event told in full, then how often it came since; never more than there were telegrams.
  const std::string event = c.event;
  EXPECT_GE(times_printed(out, event), 1) << out.substr(0, 4000);
  EXPECT_LE(times_printed(out, event), int(elapsed_s / period_s) + 2);
  const long repeats = told_repeats(out, event);
  if (c.repeats) {
    EXPECT_GT(repeats, 0) << out.substr(0, 4000);
  }
  EXPECT_LE(repeats, chatter_sent);
}

const wsim::Bytes idle_answer = chatter_answer(0xC3, {0xFF});
const wsim::Bytes lock_answer = chatter_answer(0xDE, {0x00});

INSTANTIATE_TEST_SUITE_P(
    Chatter, ChatteringLine,
    testing::Values(
        Chatter{"idle_answer_every_1ms", idle_answer, 1, "dropped the answer 0xc3, which answers no open request", true},
        Chatter{"idle_answer_every_5ms", idle_answer, 5, "dropped the answer 0xc3, which answers no open request", true},
        Chatter{"lock_answer_every_1ms", lock_answer, 1, "dropped the answer 0xde, which answers no open request", true},
        Chatter{"lock_answer_every_5ms", lock_answer, 5, "dropped the answer 0xde, which answers no open request", true},
        Chatter{"noise_every_1ms", {0x55}, 1, "noise", false}, Chatter{"noise_every_5ms", {0x55}, 5, "noise", false},
        Chatter{"noise_every_15ms", {0x55}, 15, "noise", true}),
    [](const testing::TestParamInfo<Chatter> &info) { return std::string(info.param.name); });

}  // namespace
