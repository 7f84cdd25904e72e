// The start steps that need no window: opening the main database, the toolkit's environment.

#include "app/program_start.h"

#include "datastore/database_switch.h"
#include "dbconnect_shared.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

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
  dbclose();
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(ProgramStartEnvironment, TheUsersOwnValuesStay) {
  setenv("GTK2_RC_FILES", "/home/someone/my.rc", 1);
  unsetenv("GTK_PATH");
  set_toolkit_environment();
  EXPECT_STREQ(getenv("GTK2_RC_FILES"), "/home/someone/my.rc");
  EXPECT_STREQ(getenv("GTK_PATH"), "./gtk-2.0/");
  unsetenv("GTK2_RC_FILES");
  set_toolkit_environment();
  EXPECT_STREQ(getenv("GTK2_RC_FILES"), "./gtk-2.0/NorvaneGtk.rc");
}

}  // namespace
