#ifndef NORVANE_TESTS_APP_WRENCH_IMPORT_HOST_H
#define NORVANE_TESTS_APP_WRENCH_IMPORT_HOST_H

// The main window's part of the import, recorded call by call, with the user's answers preset.

#include "SQLerror_sqlite.h"
#include "datastore/wrench_import.h"
#include "error_box_recorder.h"

#include <functional>
#include <string>
#include <vector>

struct FakeImportHost : WrenchImportHost {
  std::vector<std::string> calls;
  bool answer_yes = false;
  bool delete_at_once = false;
  bool language_upload = false;
  int slot = 0;
  // The database error boxes, noted as "db_error <the error's message>".
  ErrorBoxRecorder boxes{[this](const std::string &text) {
    const std::string line = "DB-Error Message:";
    const std::size_t at = text.find(line);
    if (text.rfind("DB-Error Code:", 0) == 0 && at != std::string::npos)
      calls.push_back("db_error " + text.substr(at + line.size(), text.find('\n', at) - at - line.size()));
  }};

  int count(const std::string &call) const {
    int n = 0;
    for (const std::string &c : calls) n += c == call;
    return n;
  }

  void show_wrench_data() override { calls.push_back("show_wrench_data"); }
  bool choose_wrench_language() override {
    calls.push_back("choose_wrench_language");
    return language_upload;
  }
  void show_tare_check() override { calls.push_back("show_tare_check"); }
  int64_t running_slot_id() override { return slot; }
  bool delete_on_connect() override { return delete_at_once; }
  bool ask_delete_joints() override {
    calls.push_back("ask_delete_joints");
    return answer_yes;
  }
  void keep_display_alive() override { calls.push_back("keep_display_alive"); }
  void show_debug_flags() override { calls.push_back("show_debug_flags"); }
  void refill_lists() override { calls.push_back("refill_lists"); }
  // The status lines, for a test that reads them beside the conversation's own, in their order.
  std::function<void(const std::string &)> status_line = [](const std::string &) {};
  void set_status(const std::string &text, bool) override { status_line(text); }
};

#endif
