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
#include "test_window.h"

namespace {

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
    window = std::make_unique<TestWindow>(mode, [this] { ++schema_ready; });
  }

  int schema_ready = 0;
  std::unique_ptr<TestWindow> window;
};

}  // namespace

#endif
