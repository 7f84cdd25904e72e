// What a test of the real main window stands in: the window's working directory (window_work_dir.h)
// and the dialog hook answered by the test (questions with `answer`, every text kept in `boxes`).
#ifndef NORVANE_TESTS_APP_MAIN_WINDOW_WORKSPACE_H
#define NORVANE_TESTS_APP_MAIN_WINDOW_WORKSPACE_H

#include "Hooks/dialog_hook.h"
#include "datastore/user_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "window_work_dir.h"

struct MainWindowWorkspace : WindowWorkDir {
  // Call from SetUp, after the display is open; fails the test when the database cannot be opened.
  void open() {
    enter();
    if (::testing::Test::HasFatalFailure()) return;
    current_user_id = -1;
    set_dialog_answerer([this](const DialogRequest &r) -> int {
      boxes.push_back(r.text);
      if (r.kind != DialogRequest::question) return dialog_ok;
      if (while_asked) while_asked();
      return answer;
    });
  }
  // Call from TearDown, after the window is gone.
  void close() {
    set_dialog_answerer({});
    leave();
  }

  int answer = dialog_yes;
  // Run while a question is up, before it is answered: what happens meanwhile.
  std::function<void()> while_asked;
  std::vector<std::string> boxes;
};

#endif
