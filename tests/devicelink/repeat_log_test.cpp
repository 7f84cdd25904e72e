// The log of repeated lines on the test clock: once, then how often, at most once a period.
#include "devicelink/StateMachine.h"
#include "devicelink/repeat_log.h"
#include "devicelink/test_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Told {
  std::vector<std::string> lines;
  static bool take(void *self, const char *line) {
    static_cast<Told *>(self)->lines.push_back(line);
    return true;
  }
  repeat_sink sink() { return {repeat_stream::error, take, this}; }
};

using Lines = std::vector<std::string>;

class RepeatLog : public testing::Test {
protected:
  // `times` occurrences of `line`, one each `every_s` (0: all at this second).
  void note(const std::string &line, int times = 1, std::time_t every_s = 0) {
    for (int i = 0; i < times; ++i) {
      if (i > 0) clock.pass(every_s);
      repeat_note(&log, told.sink(), clock.steady_seconds(), line);
    }
  }
  // What was told since the last call.
  Lines told_now() {
    Lines lines;
    lines.swap(told.lines);
    return lines;
  }
  TestClock clock;
  repeat_log log;
  Told told;
};

// Told once in full, then counted; the count is told when the period has passed, at the next
// occurrence of anything or at a sweep, and the event goes on being counted.
TEST_F(RepeatLog, AnEventIsToldOnceThenHowOftenItCameEachPeriod) {
  ASSERT_EQ(log.period_s, 5);
  note("dropped the answer 0xc3\n", 1000);
  EXPECT_EQ(told_now(), Lines{"dropped the answer 0xc3\n"});
  clock.pass(4);
  note("dropped the answer 0xc3\n", 500);
  EXPECT_EQ(told_now(), Lines{}) << "within the period";
  clock.pass(1);
  note("dropped the answer 0xc3\n");
  EXPECT_EQ(told_now(), Lines{"dropped the answer 0xc3 (1499 more times in 5 s)\n"});
  clock.pass(7);
  repeat_sweep(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), Lines{"dropped the answer 0xc3 (1 more time in 7 s)\n"}) << "told once the line went quiet";
  repeat_sweep(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), Lines{}) << "nothing new: nothing told";
}

// A day of a telegram every 10 ms: the lines follow the periods, not the telegrams, and every
// telegram is in the counts once the program ends.
TEST_F(RepeatLog, ADayOfChatterTellsALinePerPeriod) {
  const int seconds = 24 * 3600;
  for (int s = 0; s < seconds; ++s) {
    note("noise\n", 100);
    clock.pass(1);
  }
  repeat_flush(&log, clock.steady_seconds());
  const Lines lines = told_now();
  ASSERT_EQ(lines.size(), 1u + seconds / 5);
  EXPECT_EQ(lines.front(), "noise\n");
  EXPECT_EQ(lines[1], "noise (499 more times in 5 s)\n") << "the first is told in full, not counted";
  EXPECT_EQ(lines.back(), "noise (500 more times in 5 s)\n");
}

// Another event is told at once, whatever is being counted; counts of each are their own.
TEST_F(RepeatLog, ADifferentEventIsToldAtOnce) {
  note("noise\n", 10);
  note("checksum error\n", 3);
  note("noise\n", 2);
  EXPECT_EQ(told_now(), (Lines{"noise\n", "checksum error\n"}));
  clock.pass(5);
  repeat_sweep(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), (Lines{"checksum error (2 more times in 5 s)\n", "noise (11 more times in 5 s)\n"}));
}

// A line with a changing detail under one key: the first told as it is, the count under the key.
TEST_F(RepeatLog, ALineWithADetailIsCountedUnderItsKey) {
  for (int i = 1; i <= 4; ++i)
    repeat_note(&log, told.sink(), clock.steady_seconds(), "dropped telegrams before 0x12",
                "dropped " + std::to_string(i) + " telegram(s) before 0x12\n");
  clock.pass(6);
  repeat_sweep(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), (Lines{"dropped 1 telegram(s) before 0x12\n", "dropped telegrams before 0x12 (3 more times in 6 s)\n"}));
}

// Quiet for a whole period, an event is forgotten: when it comes again, a reader of the log sees it
// in full, not as a count that seems to go on from long ago.
TEST_F(RepeatLog, AnEventBackAfterAQuietPeriodIsToldInFull) {
  note("noise\n");
  clock.pass(5);
  note("checksum error\n");
  clock.pass(60);
  note("noise\n");
  EXPECT_EQ(told_now(), (Lines{"noise\n", "checksum error\n", "noise\n"}));
}

// Flushed (the program ends), every count not yet told is told, in under a period too; nothing is
// told twice.
TEST_F(RepeatLog, AFlushTellsWhatIsNotYetTold) {
  note("noise\n", 3);
  note("checksum error\n");
  repeat_flush(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), (Lines{"noise\n", "checksum error\n", "noise (2 more times in under 1 s)\n"}));
  repeat_flush(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), Lines{});
  note("noise\n");
  EXPECT_EQ(told_now(), Lines{}) << "still known: counted";
}

// Period 0 (the port scan): no count at intervals; the count is told when the event ends, and it is
// told in full when it comes again.
TEST_F(RepeatLog, WithoutAPeriodTheCountIsToldWhenTheEventEnds) {
  log.period_s = 0;
  note("open /dev/ttyS0=-1\n", 100, 1);
  EXPECT_EQ(told_now(), Lines{"open /dev/ttyS0=-1\n"});
  repeat_end(&log, clock.steady_seconds(), "open /dev/ttyS0=-1\n");
  EXPECT_EQ(told_now(), Lines{"open /dev/ttyS0=-1 (99 more times in 99 s)\n"});
  note("open /dev/ttyS0=-1\n");
  repeat_end(&log, clock.steady_seconds(), "open /dev/ttyS0=-1\n");
  EXPECT_EQ(told_now(), Lines{"open /dev/ttyS0=-1\n"}) << "no repeats: no count";
}

// The link changes state: the counts not yet told stand before what follows, but a count is told at
// most once a period, however often the state changes (a line whose answers make the link start
// again changes it at every telegram).
TEST_F(RepeatLog, AStateChangeTellsEachCountAtMostOnceAPeriod) {
  note("noise\n", 100);
  note("checksum error\n");
  repeat_settle(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), (Lines{"noise\n", "checksum error\n", "noise (99 more times in under 1 s)\n"}));
  for (int change = 0; change < 4; ++change) {
    clock.pass(1);
    note("noise\n", 100);
    note("checksum error\n");
    repeat_settle(&log, clock.steady_seconds());
  }
  EXPECT_EQ(told_now(), Lines{"checksum error (1 more time in 1 s)\n"}) << "each count once in the period";
  clock.pass(1);
  repeat_settle(&log, clock.steady_seconds());
  EXPECT_EQ(told_now(), Lines{"noise (400 more times in 5 s)\n"});
}

// Every command byte answered every 10 ms for ten minutes, each a kind of its own: the first line of
// each is told, and beyond them a window tells its budget and one count of the rest ("N more lines
// of M kinds"), so that the output follows the windows, not the kinds. Nothing is lost: the lines,
// counts and held counts add up to every occurrence once the log is flushed.
TEST_F(RepeatLog, BeyondItsBudgetAWindowTellsTheRestAsOneCount) {
  const auto line_of = [](int command) {
    char line[80];
    snprintf(line, sizeof line, "dropped the answer 0x%02x, which answers no open request\n", command);
    return std::string(line);
  };
  const int seconds = 600, each_second = 100;
  for (int s = 0; s < seconds; ++s) {
    for (int i = 0; i < each_second; ++i) note(line_of((s * each_second + i) % 256));
    clock.pass(1);
  }
  repeat_flush(&log, clock.steady_seconds());
  const Lines lines = told_now();

  std::size_t bytes = 0, first_lines = 0, first_bytes = 0;
  long accounted = 0;
  int held_counts = 0;
  const std::regex count(R"(.* \((\d+) more times? in (under 1|\d+) s\)\n)");
  const std::regex held(R"((\d+) more lines? of (\d+) kinds? in (under 1|\d+) s\n)");
  std::smatch m;
  for (const std::string &line : lines) {
    bytes += line.size();
    if (std::regex_match(line, m, held)) {
      accounted += std::stol(m[1]);
      ++held_counts;
    } else if (std::regex_match(line, m, count)) {
      accounted += std::stol(m[1]);
    } else {
      accounted += 1;
      if (first_lines < 256 && line == line_of(int(first_lines))) {
        ++first_lines;
        first_bytes += line.size();
      }
    }
  }
  EXPECT_EQ(first_lines, 256u) << "the first line of each kind, in its order";
  EXPECT_EQ(accounted, long(seconds) * each_second);
  EXPECT_GT(held_counts, seconds / 5 / 2) << "held back in most windows";
  const std::size_t windows = seconds / repeat_log::budget_window_s + 2;
  EXPECT_LE(bytes, first_bytes + windows * (log.budget + 64));
  EXPECT_LE(bytes, log.allowance + windows * (log.budget + 64));
}

// A log whose allowance is spent tells the first lines of new kinds within its budget too: a kind
// with a changing detail in its key (a mistake) cannot flood it either.
TEST_F(RepeatLog, AnAllowanceSpentLeavesNewKindsToTheBudget) {
  log.allowance = 200;
  const int seconds = 100, each_second = 1000;
  for (int i = 0; i < seconds * each_second; ++i) {
    if (i > 0 && i % each_second == 0) clock.pass(1);
    note("next read data at :" + std::to_string(i) + "\n");
  }
  repeat_flush(&log, clock.steady_seconds());
  const Lines lines = told_now();
  std::size_t bytes = 0;
  long accounted = 0;
  const std::regex held(R"((\d+) more lines? of (\d+) kinds? in (under 1|\d+) s\n)");
  std::smatch m;
  for (const std::string &line : lines) {
    bytes += line.size();
    accounted += std::regex_match(line, m, held) ? std::stol(m[1]) : 1;
  }
  EXPECT_EQ(lines.front(), "next read data at :0\n");
  EXPECT_LE(log.allowance_used, log.allowance);
  EXPECT_EQ(accounted, long(seconds) * each_second);
  EXPECT_LE(bytes, log.allowance + (seconds / repeat_log::budget_window_s + 2) * (log.budget + 64));
}

// The link's own lines on the machine's log and test clock: a stretch of noise and bad checksums
// told once each; the counts come out before the link's state changes and when the machine ends.
struct Recording : StateMachine {
  explicit Recording(Lines *out) : StateMachine(0xE848, 0xE849), out(out) {}
  ~Recording() override { lsm_flush_repeats(&ctx); }
  bool record_line(const char *line) const override {
    out->push_back(line);
    return true;
  }
  Lines *out;
};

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

}  // namespace
