// A test of the real main window (standard mode unless a test asks for another) on a database of the current schema, empty until
// the test stores its rows: the window built as the program builds it, its idle step in the test's
// hands, shown, and the dialog hook answered (main_window_workspace.h).
#ifndef NORVANE_TESTS_APP_LIBRARY_WINDOW_TEST_H
#define NORVANE_TESTS_APP_LIBRARY_WINDOW_TEST_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "main_window_workspace.h"
#include "test_window.h"

class LibraryWindowTest : public ::testing::Test, protected MainWindowWorkspace {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    open();
    if (HasFatalFailure()) return;
    create_schema();
    gui::complaints().clear();
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    close();
  }
  // The window on the rows stored so far; its start's output is kept off the test's.
  TestWindow &build(UsageMode mode = UsageMode::standard) {
    testing::internal::CaptureStdout();
    window = std::make_unique<TestWindow>(mode);
    window->stop_idle();
    testing::internal::GetCapturedStdout();
    window->show();
    gui::settle();
    boxes.clear();
    return *window;
  }
  static std::vector<cH_RowDataBase> rows(SimpleTree *tree) { return tree->getStore()->getModel().get_lines(); }

  std::unique_ptr<TestWindow> window;
};

#endif
