// The logs of repeated lines on a test's clock: once, then how often, at most once a period, and
// every log of a budget within its windows and its allowance.
#include "Misc/repeat_log.h"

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

// A log on a budget of its own, both on the test's seconds; what a window held back is told to the
// same record.
class RepeatLog : public testing::Test {
protected:
  RepeatLog() {
    log.clock = [this] { return now; };
    budget.take = Told::take;
    budget.arg = &told;
  }
  // `times` occurrences of `line`, one each `every_s` (0: all at this second).
  void note(const std::string &line, int times = 1, std::time_t every_s = 0) {
    for (int i = 0; i < times; ++i) {
      if (i > 0) pass(every_s);
      repeat_note(&log, told.sink(), line);
    }
  }
  void pass(std::time_t s) { now += s; }
  // What was told since the last call.
  Lines told_now() {
    Lines lines;
    lines.swap(told.lines);
    return lines;
  }
  std::time_t now = 5000;
  Told told;
  repeat_budget budget;
  repeat_log log{budget};
};

// Told once in full, then counted; the count is told when the period has passed, at the next
// occurrence of anything or at a sweep, and the event goes on being counted.
TEST_F(RepeatLog, AnEventIsToldOnceThenHowOftenItCameEachPeriod) {
  ASSERT_EQ(log.period_s, 5);
  note("dropped the answer 0xc3\n", 1000);
  EXPECT_EQ(told_now(), Lines{"dropped the answer 0xc3\n"});
  pass(4);
  note("dropped the answer 0xc3\n", 500);
  EXPECT_EQ(told_now(), Lines{}) << "within the period";
  pass(1);
  note("dropped the answer 0xc3\n");
  EXPECT_EQ(told_now(), Lines{"dropped the answer 0xc3 (1499 more times in 5 s)\n"});
  pass(7);
  repeat_sweep(&log);
  EXPECT_EQ(told_now(), Lines{"dropped the answer 0xc3 (1 more time in 7 s)\n"}) << "told once the line went quiet";
  repeat_sweep(&log);
  EXPECT_EQ(told_now(), Lines{}) << "nothing new: nothing told";
}

// A day of a telegram every 10 ms: the lines follow the periods, not the telegrams, and every
// telegram is in the counts once the program ends.
TEST_F(RepeatLog, ADayOfChatterTellsALinePerPeriod) {
  const int seconds = 24 * 3600;
  for (int s = 0; s < seconds; ++s) {
    note("noise\n", 100);
    pass(1);
  }
  repeat_flush(&log);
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
  pass(5);
  repeat_sweep(&log);
  EXPECT_EQ(told_now(), (Lines{"checksum error (2 more times in 5 s)\n", "noise (11 more times in 5 s)\n"}));
}

// A line with a changing detail under one key: the first told as it is, the count under the key.
TEST_F(RepeatLog, ALineWithADetailIsCountedUnderItsKey) {
  for (int i = 1; i <= 4; ++i)
    repeat_note(&log, told.sink(), "dropped telegrams before 0x12",
                "dropped " + std::to_string(i) + " telegram(s) before 0x12\n");
  pass(6);
  repeat_sweep(&log);
  EXPECT_EQ(told_now(), (Lines{"dropped 1 telegram(s) before 0x12\n", "dropped telegrams before 0x12 (3 more times in 6 s)\n"}));
}

// Quiet for a whole period, an event is forgotten: when it comes again, a reader of the log sees it
// in full, not as a count that seems to go on from long ago.
TEST_F(RepeatLog, AnEventBackAfterAQuietPeriodIsToldInFull) {
  note("noise\n");
  pass(5);
  note("checksum error\n");
  pass(60);
  note("noise\n");
  EXPECT_EQ(told_now(), (Lines{"noise\n", "checksum error\n", "noise\n"}));
}

// Flushed (the program ends), every count not yet told is told, in under a period too; nothing is
// told twice.
TEST_F(RepeatLog, AFlushTellsWhatIsNotYetTold) {
  note("noise\n", 3);
  note("checksum error\n");
  repeat_flush(&log);
  EXPECT_EQ(told_now(), (Lines{"noise\n", "checksum error\n", "noise (2 more times in under 1 s)\n"}));
  repeat_flush(&log);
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
  repeat_end(&log, "open /dev/ttyS0=-1\n");
  EXPECT_EQ(told_now(), Lines{"open /dev/ttyS0=-1 (99 more times in 99 s)\n"});
  note("open /dev/ttyS0=-1\n");
  repeat_end(&log, "open /dev/ttyS0=-1\n");
  EXPECT_EQ(told_now(), Lines{"open /dev/ttyS0=-1\n"}) << "no repeats: no count";
}

// The link changes state: the counts not yet told stand before what follows, but a count is told at
// most once a period, however often the state changes (a line whose answers make the link start
// again changes it at every telegram).
TEST_F(RepeatLog, AStateChangeTellsEachCountAtMostOnceAPeriod) {
  note("noise\n", 100);
  note("checksum error\n");
  repeat_settle(&log);
  EXPECT_EQ(told_now(), (Lines{"noise\n", "checksum error\n", "noise (99 more times in under 1 s)\n"}));
  for (int change = 0; change < 4; ++change) {
    pass(1);
    note("noise\n", 100);
    note("checksum error\n");
    repeat_settle(&log);
  }
  EXPECT_EQ(told_now(), Lines{"checksum error (1 more time in 1 s)\n"}) << "each count once in the period";
  pass(1);
  repeat_settle(&log);
  EXPECT_EQ(told_now(), Lines{"noise (400 more times in 5 s)\n"});
}

// What a record of told lines adds up to: its bytes, the occurrences its lines and counts stand
// for, and how many counts of held lines it holds.
struct Tally {
  std::size_t bytes = 0;
  long occurrences = 0;
  int held_counts = 0;
  explicit Tally(const Lines &lines) {
    const std::regex count(R"(.* \((\d+) more times? in (under 1|\d+) s\)\n)");
    const std::regex held(R"((\d+) more lines? of (\d+) kinds? in (under 1|\d+) s\n)");
    std::smatch m;
    for (const std::string &line : lines) {
      bytes += line.size();
      if (std::regex_match(line, m, held)) {
        occurrences += std::stol(m[1]);
        ++held_counts;
      } else if (std::regex_match(line, m, count)) {
        occurrences += std::stol(m[1]);
      } else {
        occurrences += 1;
      }
    }
  }
};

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
    pass(1);
  }
  repeat_flush(&log);
  const Lines lines = told_now();
  const Tally tally(lines);

  std::size_t first_lines = 0, first_bytes = 0;
  for (const std::string &line : lines)
    if (first_lines < 256 && line == line_of(int(first_lines))) {
      ++first_lines;
      first_bytes += line.size();
    }
  EXPECT_EQ(first_lines, 256u) << "the first line of each kind, in its order";
  EXPECT_EQ(tally.occurrences, long(seconds) * each_second);
  EXPECT_GT(tally.held_counts, seconds / 5 / 2) << "held back in most windows";
  const std::size_t windows = seconds / repeat_budget::window_s + 2;
  EXPECT_LE(tally.bytes, first_bytes + windows * (budget.budget + 64));
  EXPECT_LE(tally.bytes, budget.allowance + windows * (budget.budget + 64));
}

// A log whose allowance is spent tells the first lines of new kinds within its budget too: a kind
// with a changing detail in its key (a mistake) cannot flood it either.
TEST_F(RepeatLog, AnAllowanceSpentLeavesNewKindsToTheBudget) {
  budget.allowance = 200;
  const int seconds = 100, each_second = 1000;
  for (int i = 0; i < seconds * each_second; ++i) {
    if (i > 0 && i % each_second == 0) pass(1);
    note("next read data at :" + std::to_string(i) + "\n");
  }
  repeat_flush(&log);
  const Lines lines = told_now();
  const Tally tally(lines);
  EXPECT_EQ(lines.front(), "next read data at :0\n");
  EXPECT_LE(budget.allowance_used, budget.allowance);
  EXPECT_EQ(tally.occurrences, long(seconds) * each_second);
  EXPECT_LE(tally.bytes, budget.allowance + (seconds / repeat_budget::window_s + 2) * (budget.budget + 64));
}

std::time_t budget_seconds = 0;

// The logs of one budget tell together what one log may: the link's and the transports', each
// flooded with kinds of its own for ten minutes, the link's on a clock of another origin (a test's),
// share the budget's allowance and its windows on the budget's clock. Nothing is lost.
TEST(RepeatBudget, ItsLogsShareItsWindowsAndItsAllowance) {
  Told told;
  repeat_budget budget;
  budget_seconds = 7000;
  budget.clock = [] { return budget_seconds; };
  budget.take = Told::take;
  budget.arg = &told;
  repeat_log link(budget), transports(budget);
  link.clock = [] { return budget_seconds - 4000; };
  transports.clock = [] { return budget_seconds; };
  const int seconds = 600, each_second = 50;
  for (int s = 0; s < seconds; ++s) {
    for (int i = 0; i < each_second; ++i) {
      char line[80];
      snprintf(line, sizeof line, "dropped the answer 0x%02x, which answers no open request\n", (s + i) % 256);
      repeat_note(&link, told.sink(), line);
      snprintf(line, sizeof line, "ls_read error %d on the port of the wrench\n", -(s + i) % 300);
      repeat_note(&transports, told.sink(), line);
    }
    ++budget_seconds;
  }
  repeat_flush_all(budget);
  const Tally tally(told.lines);
  EXPECT_EQ(tally.occurrences, 2L * seconds * each_second);
  EXPECT_LE(budget.allowance_used, budget.allowance);
  EXPECT_LE(tally.bytes, budget.allowance + (seconds / repeat_budget::window_s + 2) * (budget.budget + 64))
      << "one allowance and one budget a window for both logs";
  EXPECT_GT(tally.held_counts, seconds / 5 / 2) << "held back in most windows";
  EXPECT_LE(repeat_budget::default_allowance +
                (60 / repeat_budget::window_s + 2) * (repeat_budget::default_budget + 64),
            64u * 1024)
      << "the program's one budget keeps any minute of its output under 64 kB";
}

// What the logs of a budget counted is told for all of them: due ones at a sweep, the rest at a
// change of the link's state (at most once a period, and not those of a log that counts until its
// event ends) and when the conversation or the program ends. A log that is gone leaves the budget.
TEST(RepeatBudget, ItsLogsAreSweptSettledAndFlushedTogether) {
  Told told;
  repeat_budget budget;
  budget.take = Told::take;
  budget.arg = &told;
  std::time_t now = 100;
  repeat_log link(budget), transports(budget), port(budget);
  for (repeat_log *log : {&link, &transports, &port}) log->clock = [&now] { return now; };
  port.period_s = 0;
  const auto three_times = [&](repeat_log &log, const std::string &line) {
    for (int i = 0; i < 3; ++i) repeat_note(&log, told.sink(), line);
  };
  const auto told_now = [&] {
    Lines lines;
    lines.swap(told.lines);
    return lines;
  };
  three_times(link, "noise");
  three_times(transports, "ls_read error -5");
  three_times(port, "open /dev/ttyS1=-1");
  EXPECT_EQ(told_now(), (Lines{"noise\n", "ls_read error -5\n", "open /dev/ttyS1=-1\n"}));
  repeat_settle_all(budget);
  EXPECT_EQ(told_now(),
            (Lines{"noise (2 more times in under 1 s)\n", "ls_read error -5 (2 more times in under 1 s)\n"}));

  three_times(link, "noise");
  three_times(transports, "ls_read error -5");
  three_times(port, "open /dev/ttyS1=-1");
  repeat_settle_all(budget);
  EXPECT_EQ(told_now(), Lines{}) << "counted once in the period";
  now += 5;
  repeat_sweep_all(budget);
  EXPECT_EQ(told_now(), (Lines{"noise (3 more times in 5 s)\n", "ls_read error -5 (3 more times in 5 s)\n"}));
  repeat_flush_all(budget);
  EXPECT_EQ(told_now(), Lines{"open /dev/ttyS1=-1 (5 more times in 5 s)\n"});

  {
    repeat_log gone(budget);
    gone.clock = [&now] { return now; };
    three_times(gone, "a line of a conversation that ends");
  }
  three_times(link, "noise");
  repeat_flush_all(budget);
  EXPECT_EQ(told_now(), (Lines{"a line of a conversation that ends\n", "noise (3 more times in under 1 s)\n"}));
  EXPECT_EQ(budget.logs, (std::vector<repeat_log *>{&link, &transports, &port}));
}

}  // namespace
