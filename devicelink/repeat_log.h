#ifndef NORVANE_DEVICELINK_REPEAT_LOG_H
#define NORVANE_DEVICELINK_REPEAT_LOG_H

// The one way from the device link to standard output and standard error. What comes down the line
// can repeat any line of the transports, the framing, the link, the conversation and the language
// upload without end: a telegram that answers nothing, a noise byte, a time-out, an answer that
// makes the link start again, a port that does not open at each scan. Told as it comes, a line
// that keeps sending would write a line per telegram into the desktop session's log, a gigabyte a
// day. So every such line goes through a log here, and no other code of the device link writes to
// either stream (the unit test `LinkOutputRoads` finds every output call in the sources):
// - Each kind of line (its key) is told once in full; its repeats are counted, and the count is
//   told at most once a period, as "<key> (N more times in S s)", and when the log is flushed. An
//   event quiet for a whole period is forgotten: the next one is told in full again.
// - What a log tells in a window of budget_window_s is held to its budget: the lines and counts
//   beyond it are held back and told at the window's end as one count, "N more lines of M kinds".
// - The first line of a kind the log never told is told whatever the budget, up to the log's
//   allowance: a bug report keeps the first line of each kind.
// So the output follows the time that passes, not the telegrams nor their kinds: a log tells its
// allowance once and then at most its budget and one line a window.

#include <cstddef>
#include <ctime>
#include <map>
#include <set>
#include <string>

enum class repeat_stream { output, error };

// Where an event's lines go: a standard stream, unless a record takes them (a test's).
struct repeat_sink {
  repeat_stream stream = repeat_stream::error;
  // True when it took the line, which then goes nowhere else; null: none.
  bool (*take)(void *arg, const char *line) = nullptr;
  void *arg = nullptr;
};

repeat_sink repeat_to(repeat_stream stream);

struct repeat_event {
  repeat_sink sink;
  std::time_t told_at;     // when its line or its last count was told (the log's clock)
  std::time_t counted_at;  // when its last count was told, if `counted`
  bool counted;
  unsigned long untold;  // repeats since
};

struct repeat_log {
  // Counts are told at most this often; 0: only when the event ends or the log is flushed, and an
  // event is never forgotten for being quiet.
  std::time_t period_s = default_period_s;
  // Bytes a window may tell beyond the first lines of new kinds, and the bytes of those first lines
  // over the log's life.
  std::size_t budget = default_budget;
  std::size_t allowance = default_allowance;
  std::map<std::string, repeat_event> events;  // by key

  // What the log has told: the kinds whose first line came out of the allowance, and how much of it.
  std::set<std::string> kinds_told;
  std::size_t allowance_used = 0;
  // The window of the budget: when it began and what it told.
  bool window_open = false;
  std::time_t window_began = 0;
  std::size_t window_used = 0;
  // What the budget held back in the window, told as one count at its end; that count's way out.
  unsigned long held_lines = 0;
  std::set<std::string> held_kinds;
  repeat_sink held_sink;

  static constexpr std::time_t default_period_s = 5;
  static constexpr std::time_t budget_window_s = 5;
  // A window tells at most the budget and one count, a dozen windows a minute: some 13 kB a minute a
  // log, the link's and the transports' together far below 64 kB.
  static constexpr std::size_t default_budget = 1024;
  static constexpr std::size_t default_allowance = 16384;
};

// `now` is always the seconds of a monotonic clock (PcClock::steady_seconds), which setting the
// PC's clock does not move. Every line is told ending with a line feed.

// One occurrence of the event `key`: told as `line` when new, else counted (its count is told as
// `key` and the count). Counts due of other events are told first. No log (a bare link in its own
// tests): told at once.
void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &key, const std::string &line);
// The line is its own key: a line with a changing detail would be another event each time.
void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &line);
// Tells the counts due at `now`, and what a window that ended held back; forgets events quiet for a
// whole period.
void repeat_sweep(repeat_log *log, std::time_t now);
// Tells the counts not told for a period (the link changes state: what the line repeated stands
// before what follows); the events stay known.
void repeat_settle(repeat_log *log, std::time_t now);
// Tells every count not yet told and what the budget held back (the owner ends); the events stay
// known (their next occurrence is counted).
void repeat_flush(repeat_log *log, std::time_t now);
// The event `key` is over (a port that opened at last): its count is told and its next
// occurrence is told in full.
void repeat_end(repeat_log *log, std::time_t now, const std::string &key);
// Forgets every event, kind and count without telling anything, as in a fresh process.
void repeat_forget(repeat_log *log);

// The log of the lines no link owns: the framing's and the transports', and those of a memory image
// decoded outside a conversation; its time is the system's monotonic clock.
repeat_log *transport_repeats();
// One occurrence of such a line; without a key, the line is its own.
void transport_repeated(repeat_stream stream, const std::string &key, const std::string &line);
void transport_repeated(repeat_stream stream, const std::string &line);

#endif
