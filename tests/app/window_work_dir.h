#ifndef NORVANE_TESTS_APP_WINDOW_WORK_DIR_H
#define NORVANE_TESTS_APP_WINDOW_WORK_DIR_H

// The working directory a main window test runs in: a temporary one with the run directory's
// language database, its own main database open, no wrench on the serial port, and the
// process-wide exception handler that boxes what leaves a handler. The process's state is reset on
// entering and leaving (process_state.h).

#include "Ardelnix_Base/sql_test_db.h"
#include "FetchIStream_common.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "datastore/db_schema.h"
#include "dbconnect_shared.h"
#include "platform/adapter_addresses.h"
#include "process_state.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct WindowWorkDir {
  // Enters it and opens `database` (relative to it, or a prepared one elsewhere); a failed step
  // fails the test (check HasFatalFailure after).
  void enter(const std::string &database = "norvane.db") {
    static bool handler = (install_exception_handler(), true);
    (void)handler;
    reset_process_state();
    // No wrench anywhere: the link looks for one on a serial port that is not there.
    setenv("LS_IMPL", "serial", 1);
    setenv("LS_COM0", no_wrench_port, 1);
    // No network adapter either: the easy and full modes recognise no terminal and ask nothing.
    set_link_address_source([] { return std::vector<LinkAddress>{}; });
    old_cwd = std::filesystem::current_path();
    temp = std::make_unique<TempDir>();
    dir = temp->path;
    ASSERT_FALSE(dir.empty());
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    std::filesystem::copy_file(std::string(bin) + "/run/norvane_i18n.db", dir + "/norvane_i18n.db");
    std::filesystem::current_path(dir);
    database_file = std::filesystem::path(database).is_absolute() ? database : dir + "/" + database;
    ASSERT_EQ(open_main_database(database), "");
  }
  // The current schema in the main database, as a first start leaves it.
  static void create_schema() {
    execute_statement(base_schema_script);
    for (void (*step)() : {upgrade_schema_1_to_2, upgrade_schema_2_to_3, upgrade_schema_3_to_4,
                           upgrade_schema_4_to_5, upgrade_schema_5_to_6, upgrade_schema_6_to_7})
      step();
  }
  void leave() {
    reset_process_state();
    if (db_connection) dbclose();
    if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
    temp.reset();
    dir.clear();
  }
  // The sqlite3 tool's output of a statement on the main database, without the final line feed.
  std::string sql(const std::string &statement) const {
    std::string out = sqlite3_cli(database_file, statement);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  std::filesystem::path old_cwd;
  std::unique_ptr<TempDir> temp;
  std::string dir;
  std::string database_file;
};

#endif
