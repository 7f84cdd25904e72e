#include "devicelink/repeat_log.h"

#include "platform/mstime.h"

namespace {

void print_to_stream(void *arg, const char *line) {
  FILE *stream = static_cast<FILE *>(arg);
  fputs(line, stream);
  fflush(stream);
}

void tell_count(const std::string &key, repeat_event &event, std::time_t now) {
  std::string text = key;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::time_t seconds = now - event.told_at;
  text += " (" + std::to_string(event.untold) + " more " + (event.untold == 1 ? "time" : "times") +
          (seconds > 0 ? " in " + std::to_string(seconds) + " s)\n" : " in under 1 s)\n");
  event.sink.print(event.sink.arg, text.c_str());
  event.told_at = now;
  event.untold = 0;
}

}  // namespace

repeat_sink repeat_to(FILE *stream) { return {print_to_stream, stream}; }

void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &key, const std::string &line) {
  repeat_sweep(log, now);
  auto known = log->events.find(key);
  if (known != log->events.end()) {
    ++known->second.untold;
    return;
  }
  sink.print(sink.arg, line.c_str());
  log->events.emplace(key, repeat_event{sink, now, 0});
}

void repeat_note(repeat_log *log, repeat_sink sink, std::time_t now, const std::string &line) {
  repeat_note(log, sink, now, line, line);
}

void repeat_sweep(repeat_log *log, std::time_t now) {
  if (log->period_s <= 0) return;
  for (auto it = log->events.begin(); it != log->events.end();) {
    repeat_event &event = it->second;
    if (now - event.told_at < log->period_s) {
      ++it;
    } else if (event.untold > 0) {
      tell_count(it->first, event, now);
      ++it;
    } else {
      it = log->events.erase(it);
    }
  }
}

void repeat_flush(repeat_log *log, std::time_t now) {
  for (auto &[key, event] : log->events)
    if (event.untold > 0) tell_count(key, event, now);
}

void repeat_end(repeat_log *log, std::time_t now, const std::string &key) {
  auto known = log->events.find(key);
  if (known == log->events.end()) return;
  if (known->second.untold > 0) tell_count(key, known->second, now);
  log->events.erase(known);
}

void repeat_forget(repeat_log *log) { log->events.clear(); }

repeat_log *transport_repeats() {
  static repeat_log log;
  return &log;
}

void transport_repeated(const std::string &key, const std::string &line) {
  repeat_note(transport_repeats(), repeat_to(stderr), system_clock().steady_seconds(), key, line);
}
