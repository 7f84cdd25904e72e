// The main window built as the program builds it, on a database of its own in a temporary working
// directory (with the run directory's language database), its idle step in the test's hands.
// Include it after gui_support.h.
#ifndef NORVANE_TESTS_APP_STEPPED_MAIN_WINDOW_H
#define NORVANE_TESTS_APP_STEPPED_MAIN_WINDOW_H

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "datastore/user_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main_window_workspace.h"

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

class MainCorvanWindow : public ::testing::Test, protected MainWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    open();
    if (HasFatalFailure()) return;
    gui::complaints().clear();
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    close();
  }

  void build(UsageMode mode = UsageMode::standard) {
    window = std::make_unique<SteppedMainWindow>(mode, [this] { ++schema_ready; });
  }

  int schema_ready = 0;
  std::unique_ptr<SteppedMainWindow> window;
};

}  // namespace

#endif
