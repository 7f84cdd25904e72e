#ifndef NORVANE_TESTS_SQL_TEST_DB_H
#define NORVANE_TESTS_SQL_TEST_DB_H

// A database file in a temporary directory of its own, open on db_connection for one test case,
// and the sqlite3 command-line tool as an outside witness of what was stored.

#include "FetchIStream_common.h"
#include "dbconnect_shared.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

inline std::string shell_quote(const std::string &s) {
  std::string q = "'";
  for (char c : s)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs one statement in a second process; its standard output and error, as the tool writes them.
inline std::string sqlite3_cli(const std::string &db, const std::string &sql) {
  const std::string cmd = "sqlite3 " + shell_quote(db) + " " + shell_quote(sql) + " 2>&1";
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Each test case starts with a fresh database and a clean last_sql_code.
class SqlTestDb : public ::testing::Test {
protected:
  void SetUp() override {
    path = dir.file("test.db");
    dbconnect(ConnParams("", path));
    last_sql_code = 0;
  }
  void TearDown() override {
    if (db_connection)
      dbclose();
    sql_options.trace = false;
  }

  std::string cli(const std::string &sql) { return sqlite3_cli(path, sql); }

  TempDir dir;
  std::string path;
};

#endif
