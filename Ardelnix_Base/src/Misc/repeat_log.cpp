#include "Misc/repeat_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace {

// The program's only writer to the standard streams: reached from the logs' telling alone.
void write_line(bool (*take)(void *, const char *), void *arg, repeat_stream stream, const std::string &text) {
  if (take && take(arg, text.c_str())) return;
  FILE *file = stream == repeat_stream::output ? stdout : stderr;
  fputs(text.c_str(), file);
  fflush(file);
}

void write_line(const repeat_sink &sink, const std::string &text) {
  write_line(sink.take, sink.arg, sink.stream, text);
}

std::string ended(const std::string &line) { return !line.empty() && line.back() == '\n' ? line : line + "\n"; }

// `span` has passed since `since`. A time before `since` (a clock handed in after the first lines)
// counts as long after it: nothing waits for a clock to come back.
bool passed(std::time_t now, std::time_t since, std::time_t span) { return now < since || now - since >= span; }

std::string seconds_text(std::time_t seconds) {
  return seconds > 0 ? " in " + std::to_string(seconds) + " s" : " in under 1 s";
}

std::time_t window_now(const repeat_log *log) { return log->budget.clock ? log->budget.clock() : log->clock(); }

// What the window held back, as one count.
void tell_held(repeat_budget &budget, std::time_t now) {
  if (budget.held_lines == 0) return;
  const std::size_t kinds = budget.held_kinds.size();
  const std::time_t spanned =
      now < budget.window_began ? 0 : std::min(now - budget.window_began, repeat_budget::window_s);
  write_line(budget.take, budget.arg, budget.held_stream,
             std::to_string(budget.held_lines) + " more " + (budget.held_lines == 1 ? "line" : "lines") + " of " +
                 std::to_string(kinds) + (kinds == 1 ? " kind" : " kinds") + seconds_text(spanned) + "\n");
  budget.held_lines = 0;
  budget.held_kinds.clear();
}

// A window that ended tells what it held back and closes.
void close_ended_window(repeat_budget &budget, std::time_t now) {
  if (!budget.window_open || !passed(now, budget.window_began, repeat_budget::window_s)) return;
  tell_held(budget, now);
  budget.window_open = false;
}

// Spends `size` bytes of the window's budget; false when they are not left.
bool spend(repeat_log *log, std::size_t size) {
  repeat_budget &budget = log->budget;
  const std::time_t now = window_now(log);
  close_ended_window(budget, now);
  if (!budget.window_open) {
    budget.window_open = true;
    budget.window_began = now;
    budget.window_used = 0;
  }
  if (budget.window_used + size > budget.budget) return false;
  budget.window_used += size;
  return true;
}

// `text` within the budget, else held back as `lines` lines of the kind `key`.
void tell(repeat_log *log, const repeat_sink &sink, const std::string &key, const std::string &text,
          unsigned long lines) {
  if (spend(log, text.size())) {
    write_line(sink, text);
    return;
  }
  repeat_budget &budget = log->budget;
  if (budget.held_lines == 0) budget.held_stream = sink.stream;
  budget.held_lines += lines;
  budget.held_kinds.insert(key);
}

void tell_count(repeat_log *log, const std::string &key, repeat_event &event, std::time_t now) {
  std::string text = key;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text += " (" + std::to_string(event.untold) + " more " + (event.untold == 1 ? "time" : "times") +
          seconds_text(now > event.told_at ? now - event.told_at : 0) + ")\n";
  tell(log, event.sink, key, text, event.untold);
  event.told_at = now;
  event.counted_at = now;
  event.counted = true;
  event.untold = 0;
}

// The logs of `budget` as they are now: telling may not change them, but a record that takes a
// line is a test's code.
std::vector<repeat_log *> logs_of(const repeat_budget &budget) { return budget.logs; }

void flush_program_budget() { repeat_flush_all(program_budget()); }

}  // namespace

std::time_t monotonic_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec;
}

repeat_budget &program_budget() {
  // Never destroyed: a log made at any time of the process may draw on it until the very end, and
  // the flush at exit finds it whatever the order in which the statics go.
  static repeat_budget *const budget = [] {
    repeat_budget *made = new repeat_budget;
    made->clock = monotonic_seconds;
    std::atexit(flush_program_budget);
    return made;
  }();
  return *budget;
}

repeat_log::repeat_log(repeat_budget &budget) : budget(budget), clock(monotonic_seconds) {
  budget.logs.push_back(this);
}

repeat_log::~repeat_log() {
  budget.logs.erase(std::remove(budget.logs.begin(), budget.logs.end(), this), budget.logs.end());
}

repeat_sink repeat_to(repeat_stream stream) {
  repeat_sink sink;
  sink.stream = stream;
  return sink;
}

void repeat_note(repeat_log *log, repeat_sink sink, const std::string &key, const std::string &line) {
  const std::string text = ended(line);
  if (!log) {
    write_line(sink, text);
    return;
  }
  repeat_sweep(log);
  auto known = log->events.find(key);
  if (known != log->events.end()) {
    ++known->second.untold;
    return;
  }
  repeat_budget &budget = log->budget;
  if (!budget.kinds_told.count(key) && budget.allowance_used + text.size() <= budget.allowance) {
    budget.kinds_told.insert(key);
    budget.allowance_used += text.size();
    write_line(sink, text);
  } else if (spend(log, text.size())) {
    write_line(sink, text);
  } else {
    // Not known: the next one is told in full when the budget allows.
    tell(log, sink, key, text, 1);
    return;
  }
  const std::time_t now = log->clock();
  log->events.emplace(key, repeat_event{sink, now, now, false, 0});
}

void repeat_note(repeat_log *log, repeat_sink sink, const std::string &line) { repeat_note(log, sink, line, line); }

void repeat_sweep(repeat_log *log) {
  close_ended_window(log->budget, window_now(log));
  if (log->period_s <= 0) return;
  const std::time_t now = log->clock();
  for (auto it = log->events.begin(); it != log->events.end();) {
    repeat_event &event = it->second;
    if (!passed(now, event.told_at, log->period_s)) {
      ++it;
    } else if (event.untold > 0) {
      tell_count(log, it->first, event, now);
      ++it;
    } else {
      it = log->events.erase(it);
    }
  }
}

void repeat_settle(repeat_log *log) {
  if (log->period_s <= 0) return;
  const std::time_t now = log->clock();
  for (auto &[key, event] : log->events)
    if (event.untold > 0 && (!event.counted || passed(now, event.counted_at, log->period_s)))
      tell_count(log, key, event, now);
}

void repeat_flush(repeat_log *log) {
  const std::time_t now = log->clock();
  for (auto &[key, event] : log->events)
    if (event.untold > 0) tell_count(log, key, event, now);
  tell_held(log->budget, window_now(log));
}

void repeat_end(repeat_log *log, const std::string &key) {
  auto known = log->events.find(key);
  if (known == log->events.end()) return;
  if (known->second.untold > 0) tell_count(log, key, known->second, log->clock());
  log->events.erase(known);
}

void repeat_forget(repeat_log *log) { log->events.clear(); }

void repeat_sweep_all(repeat_budget &budget) {
  for (repeat_log *log : logs_of(budget)) repeat_sweep(log);
}

void repeat_settle_all(repeat_budget &budget) {
  for (repeat_log *log : logs_of(budget)) repeat_settle(log);
}

void repeat_flush_all(repeat_budget &budget) {
  for (repeat_log *log : logs_of(budget)) repeat_flush(log);
  // Held back by a log that is gone, or by none of them.
  tell_held(budget, budget.clock ? budget.clock() : monotonic_seconds());
}

void abort_with_line(const std::string &line) {
  // A check that fails while the logs tell must not tell them again.
  static bool ending = false;
  if (!ending) {
    ending = true;
    repeat_flush_all(program_budget());
  }
  write_line(nullptr, nullptr, repeat_stream::error, ended(line));
  std::abort();
}

void repeat_forget_all(repeat_budget &budget) {
  for (repeat_log *log : budget.logs) repeat_forget(log);
  budget.kinds_told.clear();
  budget.allowance_used = 0;
  budget.window_open = false;
  budget.window_used = 0;
  budget.held_lines = 0;
  budget.held_kinds.clear();
}
