#include "devicelink/repeat_log.h"

repeat_log *transport_repeats() {
  // Never destroyed, as the budget it draws on: the flush at exit still finds it.
  static repeat_log *const log = new repeat_log;
  return log;
}

void transport_repeated(repeat_stream stream, const std::string &key, const std::string &line) {
  repeat_note(transport_repeats(), repeat_to(stream), key, line);
}

void transport_repeated(repeat_stream stream, const std::string &line) { transport_repeated(stream, line, line); }
