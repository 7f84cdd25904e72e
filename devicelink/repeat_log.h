#ifndef NORVANE_DEVICELINK_REPEAT_LOG_H
#define NORVANE_DEVICELINK_REPEAT_LOG_H

// Lines that what comes down the line can repeat without end: a telegram that answers nothing, a
// noise byte, a time-out, a port that does not open at each scan. A line that keeps sending (or a
// link that keeps scanning) would otherwise write one line per telegram into the desktop session's
// log, a gigabyte a day. Each line is told once in full; its repeats are counted, and the count is
// told at most once a period, as "<line> (N more times in S s)", and when the log is flushed or the
// event ends. An event quiet for a whole period is forgotten: the next one is told in full again.
// So the output follows the time that passes, not the number of telegrams, and a bug report still
// has the first line of each event and how often it came.

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

// Where an event's lines go.
struct repeat_sink {
  void (*print)(void *arg, const char *line);
  void *arg;
};

// Lines to a stream, flushed at once (stdout or stderr).
repeat_sink repeat_to(FILE *stream);

struct repeat_event {
  repeat_sink sink;
  std::time_t told_at;   // when its line or its last count was told (the log's clock)
  unsigned long untold;  // repeats since
};

struct repeat_log {
  // Counts are told at most this often; 0: only when the event ends or the log is flushed, and an
  // event is never forgotten for being quiet.
  std::time_t period_s = default_period_s;
  std::map<std::string, repeat_event> events;  // by key

  static constexpr std::time_t default_period_s = 5;
};

// `now` is always the seconds of a monotonic clock (PcClock::steady_seconds), which setting the
// PC's clock does not move.

// One occurrence of the event `key`: told as `line` when new, else counted (its count is told as
// `key` and the count). Counts due of other events are told first.
void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &key, const std::string &line);
// The line is its own key: a line with a changing detail would be another event each time.
void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &line);
// Tells the counts due at `now` and forgets events quiet for a whole period.
void repeat_sweep(repeat_log *log, std::time_t now);
// Tells every count not yet told; the events stay known (their next occurrence is counted).
void repeat_flush(repeat_log *log, std::time_t now);
// The event `key` is over (a port that opened at last): its count is told and its next
// occurrence is told in full.
void repeat_end(repeat_log *log, std::time_t now, const std::string &key);
// Forgets every event without telling anything, as in a fresh process.
void repeat_forget(repeat_log *log);

// The log of the lines that the framing and the transports repeat, which no link owns; its time
// is the system's monotonic clock.
repeat_log *transport_repeats();
// One occurrence of such a line on standard error.
void transport_repeated(const std::string &key, const std::string &line);

#endif
