/*
 * Collects the lines of one USB scan in a usb_scan_log between usb_scan_begin and usb_scan_end. At
 * the end it decides whether to print them by comparing a key of the whole scan with the key of
 * the previous fruitless one. Each log is a function-local static, one per scan kind.
 */
#include "devicelink/usb_scan_log.h"

#include "devicelink/libserial_common.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string key_of(const std::vector<usb_scan_line> &lines) {
  std::string key;
  for (const usb_scan_line &line : lines) {
    key += line.report_error ? 'r' : line.stream == repeat_stream::output ? 'o' : 'e';
    key += line.text;
    if (line.report_error)
      key += std::to_string(line.code);
    // The separator keeps line boundaries in the key, so "ab" then "c" differs from "a" then "bc".
    key += '\0';
  }
  return key;
}

void emit(const std::vector<usb_scan_line> &lines) {
  for (const usb_scan_line &line : lines) {
    if (line.report_error)
      ls_report_error(line.text.c_str(), line.code);
    else
      transport_repeated(line.stream, line.text);
  }
}

}  // namespace

void usb_scan_begin(usb_scan_log *log) { log->lines.clear(); }

void usb_scan_print(usb_scan_log *log, repeat_stream stream, const char *format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Longer lines are cut to 511 characters.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  log->lines.push_back({stream, false, text, 0});
}

void usb_scan_error(usb_scan_log *log, const char *name, long code) {
  log->lines.push_back({repeat_stream::error, true, name, code});
}

void usb_scan_end(usb_scan_log *log, bool found) {
  if (found) {
    emit(log->lines);
    // Forgetting the key makes the next fruitless scan print, even if it repeats the last one.
    log->previous_valid = false;
  } else {
    std::string key = key_of(log->lines);
    if (!log->previous_valid || key != log->previous)
      emit(log->lines);
    log->previous = std::move(key);
    log->previous_valid = true;
  }
  log->lines.clear();
}

usb_scan_log *usb_scan_log_ftdi() {
  static usb_scan_log log;
  return &log;
}

usb_scan_log *usb_scan_log_hid() {
  static usb_scan_log log;
  return &log;
}

void usb_scan_forget() {
  for (usb_scan_log *log : {usb_scan_log_ftdi(), usb_scan_log_hid()}) {
    log->lines.clear();
    log->previous.clear();
    log->previous_valid = false;
  }
  repeat_forget(transport_repeats());
  ftdi_forget_generic_device();
}
