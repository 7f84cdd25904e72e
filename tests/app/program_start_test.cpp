// The start steps that need no window: opening the main database, the toolkit's environment and
// the way of its messages.

#include "app/program_start.h"

#include "Misc/program_output.h"
#include "datastore/database_switch.h"
#include "dbconnect_shared.h"
#include "temp_dir.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

// A directory at the database's path makes the open fail: the returned line carries the path and
// the database's own code and text, and no connection is left open.
TEST(ProgramStartDatabase, ADirectoryInPlaceOfTheFileGivesTheErrorLine) {
  const TempDir dir;
  const std::string file = dir.file("norvane.db");
  std::filesystem::create_directory(file);
  EXPECT_EQ(open_main_database(file), "SQLerror:" + file + ":dbconnect: 14 unable to open database file");
  EXPECT_EQ(db_connection, nullptr);
}

TEST(ProgramStartDatabase, AMissingFileIsCreatedAndOpened) {
  const TempDir dir;
  const std::string file = dir.file("norvane.db");
  EXPECT_EQ(open_main_database(file), "");
  EXPECT_NE(db_connection, nullptr);
  EXPECT_EQ(main_connection.dbase, file);
  // Closed before the check, so the tests after this one find no connection open.
  dbclose();
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(ProgramStartEnvironment, TheUsersOwnValuesStay) {
  setenv("GTK2_RC_FILES", "/home/someone/my.rc", 1);
  unsetenv("GTK_PATH");
  // A value the user set stays; an unset one gets the path relative to the working directory.
  set_toolkit_environment();
  EXPECT_STREQ(getenv("GTK2_RC_FILES"), "/home/someone/my.rc");
  EXPECT_STREQ(getenv("GTK_PATH"), "./gtk-2.0/");
  unsetenv("GTK2_RC_FILES");
  // Once unset, the next call fills it with the program's own rc file.
  set_toolkit_environment();
  EXPECT_STREQ(getenv("GTK2_RC_FILES"), "./gtk-2.0/NorvaneGtk.rc");
}

// The toolkit's complaints and prints go through the program's log: one that a reconnect repeats is
// told once and counted, and its debug messages stay unless asked for.
TEST(ProgramStartToolkitMessages, GoThroughTheProgramsLog) {
  // Unset, so that GLib is not asked to show debug messages and the one below stays out of both
  // outputs.
  unsetenv("G_MESSAGES_DEBUG");
  route_toolkit_messages();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Three rounds: each message is told the first time, and the two repeats are only counted.
  for (int i = 0; i < 3; ++i) {
    g_log("Gtk", G_LOG_LEVEL_WARNING, "gtk_widget_set_sensitive: assertion 'GTK_IS_WIDGET (widget)' failed");
    g_printerr("printed\n");
    g_debug("a debug message");
  }
  g_print("told\n");
  // The flush writes each repeated message once more, with its count, as "(2 more times in …)".
  repeat_flush_all(program_budget());
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  // GLib's own handlers are put back, so later tests' messages no longer go through the log.
  g_log_set_default_handler(g_log_default_handler, nullptr);
  g_set_print_handler(nullptr);
  g_set_printerr_handler(nullptr);
  // The time is rewritten from " in 1 s)" to " in under 1 s)", so either wording of it passes.
  EXPECT_EQ(std::regex_replace(err, std::regex(" in 1 s\\)"), " in under 1 s)"),
            "Gtk-WARNING **: gtk_widget_set_sensitive: assertion 'GTK_IS_WIDGET (widget)' failed\n"
            "printed\n"
            "Gtk-WARNING **: gtk_widget_set_sensitive: assertion 'GTK_IS_WIDGET (widget)' failed (2 more times in "
            "under 1 s)\n"
            "printed (2 more times in under 1 s)\n");
  EXPECT_EQ(out, "told\n");
}

}  // namespace
