// The main window's workspace for the wrench-language tests: the run directory's languages listed,
// the program language left at "System default" (German), no upload pending.
#ifndef NORVANE_TESTS_APP_LANGUAGE_WINDOW_WORKSPACE_H
#define NORVANE_TESTS_APP_LANGUAGE_WINDOW_WORKSPACE_H

#include "datastore/program_languages.h"

#include <gtest/gtest.h>

#include "main_window_workspace.h"

struct LanguageWindowWorkspace : MainWindowWorkspace {
  // Call from SetUp, after the display is open.
  void open_with_languages() {
    open();
    if (::testing::Test::HasFatalFailure()) return;
    testing::internal::CaptureStdout();
    init_languages("de_DE.UTF-8");
    testing::internal::GetCapturedStdout();
  }
};

#endif
