#include "devicelink/repeat_log.h"

#include "platform/mstime.h"

#include <algorithm>
#include <cstdio>

namespace {

// The device link's only writer to the standard streams: reached from the log's telling alone.
void write_line(const repeat_sink &sink, const std::string &text) {
  if (sink.take && sink.take(sink.arg, text.c_str())) return;
  FILE *stream = sink.stream == repeat_stream::output ? stdout : stderr;
  fputs(text.c_str(), stream);
  fflush(stream);
}

std::string ended(const std::string &line) { return !line.empty() && line.back() == '\n' ? line : line + "\n"; }

// `span` has passed since `since`. A time before `since` (a clock handed in after the first lines)
// counts as long after it: nothing waits for a clock to come back.
bool passed(std::time_t now, std::time_t since, std::time_t span) { return now < since || now - since >= span; }

std::string seconds_text(std::time_t seconds) {
  return seconds > 0 ? " in " + std::to_string(seconds) + " s" : " in under 1 s";
}

// What the window held back, as one count.
void tell_held(repeat_log *log, std::time_t now) {
  if (log->held_lines == 0) return;
  const std::size_t kinds = log->held_kinds.size();
  const std::time_t spanned =
      now < log->window_began ? 0 : std::min(now - log->window_began, repeat_log::budget_window_s);
  write_line(log->held_sink, std::to_string(log->held_lines) + " more " + (log->held_lines == 1 ? "line" : "lines") +
                                 " of " + std::to_string(kinds) + (kinds == 1 ? " kind" : " kinds") +
                                 seconds_text(spanned) + "\n");
  log->held_lines = 0;
  log->held_kinds.clear();
}

// Spends `size` bytes of the window's budget at `now`; false when they are not left. A window that
// ended first tells what it held back.
bool spend(repeat_log *log, std::time_t now, std::size_t size) {
  if (!log->window_open || passed(now, log->window_began, repeat_log::budget_window_s)) {
    tell_held(log, now);
    log->window_open = true;
    log->window_began = now;
    log->window_used = 0;
  }
  if (log->window_used + size > log->budget) return false;
  log->window_used += size;
  return true;
}

// `text` within the budget, else held back as `lines` lines of the kind `key`.
void tell(repeat_log *log, const repeat_sink &sink, std::time_t now, const std::string &key, const std::string &text,
          unsigned long lines) {
  if (spend(log, now, text.size())) {
    write_line(sink, text);
    return;
  }
  if (log->held_lines == 0) log->held_sink = sink;
  log->held_lines += lines;
  log->held_kinds.insert(key);
}

void tell_count(repeat_log *log, const std::string &key, repeat_event &event, std::time_t now) {
  std::string text = key;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text += " (" + std::to_string(event.untold) + " more " + (event.untold == 1 ? "time" : "times") +
          seconds_text(now > event.told_at ? now - event.told_at : 0) + ")\n";
  tell(log, event.sink, now, key, text, event.untold);
  event.told_at = now;
  event.counted_at = now;
  event.counted = true;
  event.untold = 0;
}

}  // namespace

repeat_sink repeat_to(repeat_stream stream) {
  repeat_sink sink;
  sink.stream = stream;
  return sink;
}

void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &key, const std::string &line) {
  const std::string text = ended(line);
  if (!log) {
    write_line(sink, text);
    return;
  }
  repeat_sweep(log, now);
  auto known = log->events.find(key);
  if (known != log->events.end()) {
    ++known->second.untold;
    return;
  }
  if (!log->kinds_told.count(key) && log->allowance_used + text.size() <= log->allowance) {
    log->kinds_told.insert(key);
    log->allowance_used += text.size();
    write_line(sink, text);
  } else if (spend(log, now, text.size())) {
    write_line(sink, text);
  } else {
    // Not known: the next one is told in full when the budget allows.
    tell(log, sink, now, key, text, 1);
    return;
  }
  log->events.emplace(key, repeat_event{sink, now, now, false, 0});
}

void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &line) {
  repeat_note(log, sink, now, line, line);
}

void repeat_sweep(repeat_log *log, std::time_t now) {
  if (log->window_open && passed(now, log->window_began, repeat_log::budget_window_s)) {
    tell_held(log, now);
    log->window_open = false;
  }
  if (log->period_s <= 0) return;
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

void repeat_settle(repeat_log *log, std::time_t now) {
  for (auto &[key, event] : log->events)
    if (event.untold > 0 && (!event.counted || passed(now, event.counted_at, log->period_s)))
      tell_count(log, key, event, now);
}

void repeat_flush(repeat_log *log, std::time_t now) {
  for (auto &[key, event] : log->events)
    if (event.untold > 0) tell_count(log, key, event, now);
  tell_held(log, now);
}

void repeat_end(repeat_log *log, std::time_t now, const std::string &key) {
  auto known = log->events.find(key);
  if (known == log->events.end()) return;
  if (known->second.untold > 0) tell_count(log, key, known->second, now);
  log->events.erase(known);
}

void repeat_forget(repeat_log *log) {
  log->events.clear();
  log->kinds_told.clear();
  log->allowance_used = 0;
  log->window_open = false;
  log->window_used = 0;
  log->held_lines = 0;
  log->held_kinds.clear();
}

repeat_log *transport_repeats() {
  static repeat_log log;
  return &log;
}

void transport_repeated(repeat_stream stream, const std::string &key, const std::string &line) {
  repeat_note(transport_repeats(), repeat_to(stream), system_clock().steady_seconds(), key, line);
}

void transport_repeated(repeat_stream stream, const std::string &line) { transport_repeated(stream, line, line); }
