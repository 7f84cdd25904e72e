// The connection tells what its writes touched once they are committed, whatever statement made them:
// the query layer's, one prepared by hand, a trigger's, a whole table's delete; a rollback tells
// nothing. And no part of the program opens a connection the base does not watch.

#include "Ardelnix_Base/sql_test_db.h"
#include "FetchIStream_common.h"
#include "Hooks/committed_writes.h"
#include "Transaction_sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "read_file.h"
#include "source_scan.h"

namespace {

using Tables = std::set<std::string>;

class CommittedWritesTest : public SqlTestDb {
 protected:
  void SetUp() override {
    SqlTestDb::SetUp();
    execute_statement("create table t (a integer); create table Other (b integer); create table log (c integer);"
                      "create trigger t_logged after insert on t begin insert into log values (new.a); end;");
    take_committed_writes();
    set_commit_listener([this] { ++told; });
  }
  void TearDown() override {
    set_commit_listener(nullptr);
    take_committed_writes();
    SqlTestDb::TearDown();
  }
  int told = 0;
};

TEST_F(CommittedWritesTest, EachCommitTellsTheTablesItsStatementsInsertedIntoAndChanged) {
  const struct Case {
    const char *writes;
    std::function<void()> write;
    Tables inserted, changed;
    int told;
  } cases[] = {
      // The trigger's insert is the statement's too.
      {"one statement, no transaction", [] { execute_statement("insert into t values (1)"); }, {"log", "t"}, {}, 1},
      {"an update and a delete in one transaction",
       [] {
         Transaction_sqlite tr("", false);
         tr.open_exclusive("");
         execute_statement("update t set a=2");
         execute_statement("delete from other where b=1");
         tr.commit();
       },
       {}, {"other", "t"}, 1},
      // SQLite empties a table deleted whole without visiting its rows: it is told all the same.
      {"a whole table's delete", [] { execute_statement("delete from log"); }, {}, {"log"}, 1},
      {"a statement prepared by hand",
       [] {
         sqlite3_stmt *s = nullptr;
         ASSERT_EQ(sqlite3_prepare_v2(db_connection, "insert into other values (?)", -1, &s, nullptr), SQLITE_OK);
         for (int b = 0; b < 3; ++b) {
           sqlite3_bind_int(s, 1, b);
           EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
           sqlite3_reset(s);
         }
         sqlite3_finalize(s);
       },
       {"other"}, {}, 3},
      {"a rolled back transaction",
       [] {
         Transaction_sqlite tr("", false);
         tr.open_exclusive("");
         execute_statement("insert into t values (3)");
       },
       {}, {}, 0},
      {"a read", [] { Query("select count(*) from t").FetchOne<int>(); }, {}, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.writes);
    told = 0;
    c.write();
    const CommittedWrites committed = take_committed_writes();
    EXPECT_EQ(committed.inserted, c.inserted);
    EXPECT_EQ(committed.changed, c.changed);
    EXPECT_EQ(told, c.told);
    EXPECT_TRUE(take_committed_writes().empty()) << "taken twice";
  }
}

// The writes gather until taken, over commits and over a connection opened anew.
TEST_F(CommittedWritesTest, WritesGatherUntilTaken) {
  execute_statement("insert into other values (1)");
  dbclose();
  dbconnect(ConnParams("", path));
  execute_statement("update t set a=1");
  const CommittedWrites committed = take_committed_writes();
  EXPECT_EQ(committed.inserted, Tables{"other"});
  EXPECT_EQ(committed.changed, Tables{"t"});
}

// Every connection the program opens is dbconnect's, which watches it.
TEST(CommittedWritesRoads, NoPartOfTheProgramOpensAConnectionOfItsOwn) {
  ASSERT_FALSE(source_scan::source_root().empty());
  const std::regex open("\\bsqlite3_open\\w*\\s*\\(");
  std::vector<std::string> opening;
  size_t files = 0;
  for (const char *folder : {"Ardelnix_Base/src", "platform", "records", "devicelink", "datastore", "rules", "widgets", "app"})
    for (const std::string &file : source_scan::source_files(folder)) {
      ++files;
      const std::string code = source_scan::structure_of(
          source_scan::without_comments(read_file((source_scan::source_root() / file).string())));
      if (std::regex_search(code, open)) opening.push_back(file);
    }
  EXPECT_GT(files, 200u);
  EXPECT_EQ(opening, std::vector<std::string>{"Ardelnix_Base/src/dbconnect_shared.cpp"});
  const std::string connect = read_file((source_scan::source_root() / "Ardelnix_Base/src/dbconnect_shared.cpp").string());
  EXPECT_NE(connect.find("watch_writes(db_connection)"), std::string::npos);
}

}  // namespace
