#ifndef NORVANE_TESTS_DATASTORE_LANGUAGE_TEST_DB_H
#define NORVANE_TESTS_DATASTORE_LANGUAGE_TEST_DB_H

// A main database and a language database made by the language data generator, in a temporary
// directory of their own, for one test case; the boxes shown, each with the database that was open
// when it came; the language store and lists as at program start.

#include "Ardelnix_Base/sql_test_db.h"
#include "datastore/database_switch.h"
#include "Hooks/dialog_hook.h"
#include "datastore/language_store.h"
#include "datastore/program_languages.h"
#include "datastore/user_record.h"
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A box as the test's user saw it.
struct ShownBox {
  DialogRequest request;
  std::string open_database;  // "main" or "language"
};

// Runs the generator of the project's language data; empty when it succeeded, else its output.
inline std::string run_language_generator(const std::string &arguments) {
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  const std::string cmd = std::string(NORVANE_PYTHON) + " " + shell_quote(std::string(source ? source : ".") +
                                                   "/tools/languages/make_language_data.py") +
                          " " + arguments + " 2>&1";
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return "cannot run " + cmd;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  return status == 0 ? std::string() : cmd + ": " + out;
}

class LanguageTestDb : public ::testing::Test {
 protected:
  void SetUp() override {
    main_file = dir + "/norvane.db";
    language_file = dir + "/norvane_i18n.db";
    ASSERT_EQ(sqlite3_cli(main_file,
                          "create table joint_data (id integer primary key);"
                          "create table global_settings (userid integer, program text NOT NULL,"
                          " name text NOT NULL, wert text);"),
              "");
    make_language_database();
    if (HasFatalFailure()) return;
    main_connection.dbase = main_file;
    dbconnect(main_connection);
    language_database_file = language_file;
    language_store = LanguageStore();
    program_languages.clear();
    locale_languages.clear();
    default_language = "de";
    set_current_user_id(7);
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back({r, open_database()});
      return int(dialog_ok);
    });
  }
  void TearDown() override {
    set_dialog_answerer(nullptr);
    if (db_connection) dbclose();
    language_database_file = "norvane_i18n.db";
  }

  // Which of the two files the one connection is on: only the main database has joint_data.
  static std::string open_database() {
    if (!db_connection) return "none";
    Query q("select count(*) from sqlite_master where name='joint_data'");
    return q.FetchOne<int>() ? "main" : "language";
  }

  // The language database the test starts from: the generator's fixture, a copy of it kept for
  // renew_fixture_language_database().
  virtual void make_language_database() {
    ASSERT_EQ(run_language_generator("--fixture " + shell_quote(language_file)), "");
    std::filesystem::copy_file(language_file, fixture_copy);
  }

  // The language database as the generator made it for this test, again: a case of a table starts
  // from it without running the generator once more.
  void renew_fixture_language_database() {
    std::filesystem::copy_file(fixture_copy, language_file, std::filesystem::copy_options::overwrite_existing);
  }

  // The language database of the run directory in place of the fixture's: every language the
  // program ships.
  void use_run_language_database() {
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    std::filesystem::copy_file(std::string(bin) + "/run/norvane_i18n.db", language_file,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Statements on the language database, through the sqlite3 tool; its output.
  std::string language_sql(const std::string &sql) { return sqlite3_cli(language_file, sql); }
  std::string main_sql(const std::string &sql) { return sqlite3_cli(main_file, sql); }

  const TempDir temp;
  const std::string dir = temp.path;
  std::string main_file, language_file;
  const std::string fixture_copy = dir + "/fixture_i18n.db";
  std::vector<ShownBox> boxes;
};

}  // namespace

#endif
