#include "Ardelnix_Base/sql_test_db.h"
#include "Global_Settings.h"
#include "hang_guard.h"
#include "odd_nodes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class DbConnect : public ::testing::Test {
protected:
  void TearDown() override {
    if (db_connection)
      dbclose();
  }
  const TempDir temp;
  const std::string dir = temp.path;
};

} // namespace

TEST_F(DbConnect, MissingFileIsCreatedEmpty) {
  const std::string path = dir + "/new.db";
  dbconnect(ConnParams("", path));
  ASSERT_NE(db_connection, nullptr);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Query("select count(*) from sqlite_master").FetchOne<int>(), 0);
}

TEST_F(DbConnect, FailedOpenThrowsAndLeavesNoConnection) {
  try {
    dbconnect(ConnParams("", dir + "/missing/dir/x.db"));
    FAIL() << "no exception";
  } catch (const SQLerror_sqlite &e) {
    std::ostringstream text;
    text << e;
    EXPECT_EQ(text.str(), "dbconnect: 14 unable to open database file");
  }
  EXPECT_EQ(db_connection, nullptr);

  // Settings stay with the printing hooks.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Global_Settings(5, "corvanteril", "lang").value(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Global_Settings: [5,corvanteril,lang]\n");

  dbconnect(ConnParams("", dir + "/x.db"));
  EXPECT_NE(db_connection, nullptr);
}

TEST_F(DbConnect, FileThatIsNoDatabaseOpensAndFailsAtTheFirstStatement) {
  dbconnect(ConnParams("", "/etc/passwd"));
  try {
    Query q("select count(*) from sqlite_master");
    FAIL() << "no exception";
  } catch (const SQLerror_sqlite &e) {
    EXPECT_EQ(e.Code(), 26);
    EXPECT_EQ(e.Message(), "file is not a database");
  }
}

namespace {

// What the opening of the database at `path` and then `statements` gave: each error as its code
// and text, "ran" for a statement that ran.
std::string opened_and_run(const std::string &path, const std::vector<std::string> &statements) {
  std::ostringstream outcome;
  try {
    dbconnect(ConnParams("", path));
  } catch (const SQLerror_sqlite &e) {
    outcome << e;
    return outcome.str();
  }
  for (const std::string &statement : statements) {
    try {
      Query q(statement);
      outcome << statement << ": ran. ";
    } catch (const SQLerror_sqlite &e) {
      outcome << statement << ": " << e.Code() << " " << e.Message() << ". ";
    }
  }
  dbclose();
  return outcome.str();
}

}  // namespace

// A database is opened only as a regular file, and only a regular file is its journal: anything else
// at either name (a FIFO would hold the first read for good, a link to /dev/null swallow every
// write) fails the opening or the statement at once, and is left as it was. SQLite reads again
// after an interruption, so each opening runs in a process of its own that a hang ends.
TEST_F(DbConnect, NoFileButARegularOneIsOpenedAsTheDatabaseOrItsJournal) {
  const std::string path = dir + "/odd.db";
  const std::vector<std::string> statements = {"select count(*) from t", "insert into t values (1)"};
  for (const OddKindRow &row : odd_kinds()) {
    SCOPED_TRACE(row.name);
    {
      OddNode node(row, path);
      if (!node.placed) continue;
      EXPECT_EQ(in_child_within(5, [&] { return opened_and_run(path, {}); }),
                "dbconnect: 14 unable to open database file");
      EXPECT_EQ(node.changed(), "");
    }
    std::filesystem::remove(path);
    dbconnect(ConnParams("", path));
    Query("create table t (a integer)");
    dbclose();
    {
      OddNode journal(row, path + "-journal");
      if (!journal.placed) continue;
      EXPECT_EQ(in_child_within(5, [&] { return opened_and_run(path, statements); }),
                "select count(*) from t: 14 unable to open database file. "
                "insert into t values (1): 14 unable to open database file. ");
      EXPECT_EQ(journal.changed(), "");
    }
    // Gone from the journal's name, nothing stands in the way.
    EXPECT_EQ(opened_and_run(path, statements), "select count(*) from t: ran. insert into t values (1): ran. ");
  }
}

TEST(ConnParams, EnvironmentDefaults) {
  struct Case {
    const char *pgport;
    int port_in, port_out;
  } cases[] = {
      {"6543", 5432, 6543}, {"", 5432, 5432}, {nullptr, 5432, 5432}, {" 12x", 5432, 12}, {"x", 5432, 0},
  };
  for (const Case &c : cases) {
    if (c.pgport)
      setenv("PGPORT", c.pgport, 1);
    else
      unsetenv("PGPORT");
    EXPECT_EQ(ConnParams("", "", "", "", c.port_in).port, c.port_out) << (c.pgport ? c.pgport : "(unset)");
  }

  unsetenv("PGHOST");
  unsetenv("PGDATABASE");
  ConnParams plain;
  EXPECT_EQ(plain.host, "");
  EXPECT_EQ(plain.dbase, ConnParams::default_dbase);
  setenv("PGHOST", "dbhost", 1);
  setenv("PGDATABASE", "other.db", 1);
  ConnParams from_env;
  EXPECT_EQ(from_env.host, "dbhost");
  EXPECT_EQ(from_env.dbase, "other.db");
  ConnParams given("h", "given.db");
  EXPECT_EQ(given.host, "h");
  EXPECT_EQ(given.dbase, "given.db");
}

TEST_F(DbConnect, DeathOnDoubleConnectOrCloseWithoutConnection) {
  EXPECT_DEATH(dbclose(), "db_connection");
  dbconnect(ConnParams("", dir + "/a.db"));
  EXPECT_DEATH(dbconnect(ConnParams("", dir + "/b.db")), "!db_connection");
}
