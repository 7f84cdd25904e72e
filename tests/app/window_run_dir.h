#ifndef NORVANE_TESTS_APP_WINDOW_RUN_DIR_H
#define NORVANE_TESTS_APP_WINDOW_RUN_DIR_H

// A working directory of its own for a main window under test, as the program's run directory: the
// built language database beside a main database opened on the one connection, and no wrench on the
// link (a serial port that is not there). The sqlite3 tool reads what the window stored.

#include "Ardelnix_Base/sql_test_db.h"
#include "app/program_start.h"
#include "dbconnect_shared.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class WindowRunDir {
 public:
  // Call with ASSERT_NO_FATAL_FAILURE.
  void enter() {
    setenv("LS_IMPL", "serial", 1);
    setenv("LS_COM0", "/nonexistent/wrench", 1);
    old_cwd = std::filesystem::current_path();
    dir = make_temp_dir();
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    std::filesystem::copy_file(std::string(bin) + "/run/norvane_i18n.db", dir + "/norvane_i18n.db");
    std::filesystem::current_path(dir);
    ASSERT_EQ(open_main_database("norvane.db"), "");
  }
  void leave() {
    if (db_connection) dbclose();
    if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // The tool's output of a statement on the main database, without the final line feed.
  std::string sql(const std::string &statement) const {
    std::string out = sqlite3_cli(dir + "/norvane.db", statement);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  std::string dir;

 private:
  std::filesystem::path old_cwd;
};

#endif
