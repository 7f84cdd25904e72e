#ifndef ARDELNIX_MISC_REPEAT_LOG_H
#define ARDELNIX_MISC_REPEAT_LOG_H

// The one way from the program to standard output and standard error. What comes down the wrench's
// line can repeat any line of the program without end: a telegram that answers nothing, a noise
// byte, a time-out, a port that does not open at each scan, and an answer that makes the link start
// again, after which the window connects, reads, fills its pages and prints their diagnostic lines
// once more. Told as they come, a line that keeps sending would write a line per telegram or a page
// of lines per reconnect into the desktop session's log, a gigabyte a day. So every line goes
// through a log here, and no other code of the program writes to either stream (the unit test
// `OutputRoads` finds every output call in the sources of every part of the program):
// - Each kind of line (its key) is told once in full; its repeats are counted, and the count is
//   told at most once a period, as "<key> (N more times in S s)", and when the log is flushed. An
//   event quiet for a whole period is forgotten: the next one is told in full again.
// - Every log of the program draws on one budget (program_budget()): what they tell together in a
//   window of window_s is held to it, and the lines and counts beyond it are held back and told at
//   the window's end as one count, "N more lines of M kinds".
// - The first line of a kind the budget never saw is told whatever the window, up to the budget's
//   allowance: a bug report keeps the first line of each kind.
// So the program's output follows the time that passes, not the telegrams, their kinds nor the
// number of logs: it tells its allowance once and then at most its budget and one line a window.
// What is counted is told at the end: when the program exits, the program's budget flushes every
// log that draws on it.

#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

enum class repeat_stream { output, error };

// Where an event's lines go: a standard stream, unless a record takes them (a test's).
struct repeat_sink {
  repeat_stream stream = repeat_stream::error;
  // True when it took the line, which then goes nowhere else; null: none.
  bool (*take)(void *arg, const char *line) = nullptr;
  void *arg = nullptr;
};

repeat_sink repeat_to(repeat_stream stream);

struct repeat_log;

// What the logs drawing on it may tell together, and what they told.
struct repeat_budget {
  repeat_budget() = default;
  repeat_budget(const repeat_budget &) = delete;
  repeat_budget &operator=(const repeat_budget &) = delete;

  // Bytes a window may tell beyond the first lines of new kinds, and the bytes of those first lines
  // over the budget's life.
  std::size_t budget = default_budget;
  std::size_t allowance = default_allowance;
  // The window's time: these seconds, so that logs on clocks of their own share the windows; null:
  // the time of the log that tells.
  std::time_t (*clock)() = nullptr;
  // Takes the count of what a window held back instead of the stream (a test's record); null: none.
  bool (*take)(void *arg, const char *line) = nullptr;
  void *arg = nullptr;

  // The kinds whose first line came out of the allowance, and how much of it.
  std::set<std::string> kinds_told;
  std::size_t allowance_used = 0;
  // The window: when it began and what it told.
  bool window_open = false;
  std::time_t window_began = 0;
  std::size_t window_used = 0;
  // What the window held back, told as one count at its end on the stream of its first line.
  unsigned long held_lines = 0;
  std::set<std::string> held_kinds;
  repeat_stream held_stream = repeat_stream::error;
  // The logs that draw on it, in the order they were made.
  std::vector<repeat_log *> logs;

  static constexpr std::time_t window_s = 5;
  // A window tells at most the budget and one count, a dozen windows a minute: some 13 kB a minute
  // for the whole program, and with its allowance far below 64 kB in any minute.
  static constexpr std::size_t default_budget = 1024;
  static constexpr std::size_t default_allowance = 16384;
};

// The program's budget, on the monotonic clock, which setting the PC's clock does not move. Made at
// its first use and never destroyed; when the program exits, every log still drawing on it is
// flushed (repeat_flush_all).
repeat_budget &program_budget();

struct repeat_event {
  repeat_sink sink;
  std::time_t told_at;     // when its line or its last count was told (the log's clock)
  std::time_t counted_at;  // when its last count was told, if `counted`
  bool counted;
  unsigned long untold;  // repeats since
};

struct repeat_log {
  // Draws on `budget` (the program's unless a test's) for as long as it lives.
  explicit repeat_log(repeat_budget &budget = program_budget());
  ~repeat_log();
  repeat_log(const repeat_log &) = delete;
  repeat_log &operator=(const repeat_log &) = delete;

  repeat_budget &budget;
  // The log's time in whole seconds of a monotonic clock: the process's unless its owner's (a
  // link on a test's clock).
  std::function<std::time_t()> clock;
  // Counts are told at most this often; 0: only when the event ends or the log is flushed, and an
  // event is never forgotten for being quiet.
  std::time_t period_s = default_period_s;
  std::map<std::string, repeat_event> events;  // by key

  static constexpr std::time_t default_period_s = 5;
};

// Whole seconds of the process's monotonic clock.
std::time_t monotonic_seconds();

// Every line is told ending with a line feed.

// The process ends at once (a failed check): the counts not yet told and what the budget held back
// are told, then `line` on standard error whatever the budget (it cannot repeat), and the process
// aborts.
[[noreturn]] void abort_with_line(const std::string &line);

// One occurrence of the event `key`: told as `line` when new, else counted (its count is told as
// `key` and the count). Counts due of other events are told first. No log (a bare link in its own
// tests): told at once.
void repeat_note(repeat_log *log, repeat_sink sink, const std::string &key, const std::string &line);
// The line is its own key: a line with a changing detail would be another event each time.
void repeat_note(repeat_log *log, repeat_sink sink, const std::string &line);
// Tells the counts due, and what a window that ended held back; forgets events quiet for a whole
// period.
void repeat_sweep(repeat_log *log);
// Tells the counts not told for a period (the link changes state: what the line repeated stands
// before what follows); the events stay known. A log without a period tells nothing here.
void repeat_settle(repeat_log *log);
// Tells every count not yet told and what the budget held back (the owner ends); the events stay
// known (their next occurrence is counted).
void repeat_flush(repeat_log *log);
// The event `key` is over (a port that opened at last): its count is told and its next
// occurrence is told in full.
void repeat_end(repeat_log *log, const std::string &key);
// Forgets the log's events and counts without telling anything.
void repeat_forget(repeat_log *log);

// The same for every log drawing on `budget`, each on its own clock.
void repeat_sweep_all(repeat_budget &budget);
void repeat_settle_all(repeat_budget &budget);
void repeat_flush_all(repeat_budget &budget);
// Forgets every event, kind, count and window of the budget and its logs without telling anything,
// as in a fresh process.
void repeat_forget_all(repeat_budget &budget);

#endif
