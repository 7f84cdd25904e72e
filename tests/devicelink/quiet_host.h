/*
 * Every CorvanHost operation is given an empty body, so link code can call any of them in a test
 * without a window. The queries return fixed answers instead of asking anyone. A test derives from
 * it and overrides just the calls it checks.
 */
#ifndef NORVANE_TESTS_DEVICELINK_QUIET_HOST_H
#define NORVANE_TESTS_DEVICELINK_QUIET_HOST_H

// A main window stand-in that shows nothing and asks nothing: tests and benchmarks override only
// the operations they watch.

#include "devicelink/CorvanHost.h"

#include <string>

struct QuietHost : CorvanHost {
  void set_status(const std::string &, bool) override {}
  void set_write_completed(bool) override {}
  void set_device_buttons_sensitive(bool) override {}
  void report_lost_connection(bool) override {}
  void reset_device_page() override {}
  void show_connection_state() override {}
  void show_device_info() override {}
  void show_load_counters() override {}
  void show_device_messages() override {}
  void refresh_messages() override {}
  void import_device_data() override {}
  UsageMode get_mode() const override { return UsageMode::standard; }
  void show_lock_value(LockField, const std::string &) override {}
  uint16_t chosen_wrench_language() const override { return language_none; }
  // Answers false without asking; a test that needs the other answer overrides it.
  bool check_new_wrench() override { return false; }
  void progress_show(const std::string &, double) override {}
  void progress_hide() override {}
  // Answers true; a test that needs the other answer overrides it.
  bool terminal_valid() const override { return true; }
  void device_connected() override {}
  void device_disconnected() override {}
};

#endif
