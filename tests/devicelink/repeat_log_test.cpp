// The log of repeated lines on the test clock: once, then how often, at most once a period.
#include "devicelink/StateMachine.h"
#include "devicelink/repeat_log.h"
#include "devicelink/test_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Told {
  std::vector<std::string> lines;
  static void print(void *self, const char *line) { static_cast<Told *>(self)->lines.push_back(line); }
  repeat_sink sink() { return {print, this}; }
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

// Flushed (the link changes state, the program ends), every count not yet told is told, in under a
// period too; nothing is told twice.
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

// The link's own lines on the machine's log and test clock: a stretch of noise and bad checksums
// told once each; the counts come out before the link's state changes and when the machine ends.
struct Recording : StateMachine {
  explicit Recording(Lines *out) : StateMachine(0xE848, 0xE849), out(out) {}
  ~Recording() override { lsm_flush_repeats(&ctx); }
  void message(const char *text) const override { out->push_back(text); }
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
    lsm_set_state(&m.ctx, LSM_NO_DEVICE, 0);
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
