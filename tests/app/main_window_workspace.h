// What every test of the real main window stands in: a temporary working directory with the run
// directory's language database and a fresh main database, and the dialog hook answered by the
// test (questions with `answer`, every text kept in `boxes`).
#ifndef NORVANE_TESTS_APP_MAIN_WINDOW_WORKSPACE_H
#define NORVANE_TESTS_APP_MAIN_WINDOW_WORKSPACE_H

#include "Ardelnix_Base/sql_test_db.h"
#include "Hooks/dialog_hook.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct MainWindowWorkspace {
  // Call from SetUp, after the display is open; fails the test when the database cannot be opened.
  void open() {
    static bool handler = (install_exception_handler(), true);
    (void)handler;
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
  }
  // Call from TearDown, after the window is gone.
  void close() {
    set_dialog_answerer({});
    if (db_connection) dbclose();
    if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  std::filesystem::path old_cwd;
  std::string dir;
  int answer = dialog_yes;
  std::vector<std::string> boxes;
};

#endif
