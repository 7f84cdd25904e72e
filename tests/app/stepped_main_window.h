// The main window built as the program builds it, on a database of its own in a temporary working
// directory (with the run directory's language database), its idle step in the test's hands.
// Include it after gui_support.h.
#ifndef NORVANE_TESTS_APP_STEPPED_MAIN_WINDOW_H
#define NORVANE_TESTS_APP_STEPPED_MAIN_WINDOW_H

#include "app/main_window/main_corvan.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "Hooks/dialog_hook.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window with its idle step in the test's hands.
class SteppedMainWindow : public main_corvan {
 public:
  using main_corvan::main_corvan;
  std::function<void()> step;
  int steps = 0;
  // The conversation runs for real: the test's wrench is on the other end of the link.
  bool talk = false;
  // The idle handler keeps the loop busy for good: a test stops it before it waits for the loop to
  // run dry.
  void stop_idle() { idle_connection.disconnect(); }

 protected:
  void step_conversation() override {
    ++steps;
    if (step) step();
    if (talk) main_corvan::step_conversation();
  }
};

class MainCorvanWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    static bool handler = (install_exception_handler(), true);
    (void)handler;
    // No wrench anywhere: the link looks for one on a serial port that is not there.
    setenv("LS_IMPL", "serial", 1);
    setenv("LS_COM0", "/nonexistent/wrench", 1);
    old_cwd = std::filesystem::current_path();
    dir = make_temp_dir();
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    std::filesystem::copy_file(std::string(bin) + "/run/norvane_i18n.db", dir + "/norvane_i18n.db");
    std::filesystem::current_path(dir);
    ASSERT_EQ(open_main_database("norvane.db"), "");
    current_user_id = -1;
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return r.kind == DialogRequest::question ? answer : dialog_ok;
    });
    gui::complaints().clear();
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    set_dialog_answerer({});
    if (db_connection) dbclose();
    if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  void build(UsageMode mode = UsageMode::standard) {
    window = std::make_unique<SteppedMainWindow>(mode, [this] { ++schema_ready; });
  }

  std::string sql(const std::string &statement) {
    std::string out = sqlite3_cli(dir + "/norvane.db", statement);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  std::filesystem::path old_cwd;
  std::string dir;
  int answer = dialog_yes;
  std::vector<std::string> boxes;
  int schema_ready = 0;
  std::unique_ptr<SteppedMainWindow> window;
};

}  // namespace

#endif
