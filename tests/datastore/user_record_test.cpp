// The user's id: the digest ids of a login, and the user-record step on fixture databases made with
// the sqlite3 tool, read back with it.

#include "datastore/user_record.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "platform/user_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The expected ids are fixed values for three logins, including the empty login, so each id
// function is checked against known results and on empty input.
TEST(LoginUserId, FirstFourDigestBytesLittleEndian) {
  // Computed with Python's hashlib and struct.unpack("<i", ...).
  struct Case { std::string login; int id, alternative; };
  for (const Case &c : std::vector<Case>{{"root", -353326749, -982352952},
                                         {"alice", -1293777821, -1179188477},
                                         {"", -645128748, -1383745389}}) {
    EXPECT_EQ(login_user_id(c.login), c.id) << c.login;
    EXPECT_EQ(alternative_login_user_id(c.login), c.alternative) << c.login;
  }
}

// Wraps text in single quotes and doubles each quote inside it, so O'Neil becomes 'O''Neil'. This
// lets the login be placed in the setup scripts' insert statements.
std::string sql_literal(const std::string &text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

class UserRecordSteps : public ::testing::Test {
 protected:
  // A failed ASSERT leaves the loop before its own dbclose, so the connection is closed here if
  // still open. The user id is reset to -1 so that no later test starts with this test's id.
  void TearDown() override {
    if (db_connection) dbclose();
    set_current_user_id(-1);
  }

  // Members are initialised in the order they are declared, so temp must come before dir, which
  // copies its path.
  const TempDir temp;
  const std::string dir = temp.path;
};

TEST_F(UserRecordSteps, FindTakeOverOrInsertTheLoginsRow) {
  const std::string login = user_login_name(), display = user_display_name();
  // These are the ids the expected rows and ids are built from, for whatever login the platform
  // reports.
  const int digest = login_user_id(login), alternative = alternative_login_user_id(login);
  const std::string users = "create table users (uid integer primary key, name text, level integer, password blob, "
                            "system text);";
  // L is the quoted login for SQL; D and A are the ids as decimal text, for uid values and
  // expected rows.
  const std::string L = sql_literal(login), D = std::to_string(digest), A = std::to_string(alternative);

  struct Case {
    const char *what;
    std::string setup;    // run by the sqlite3 tool on a new file
    std::string between;  // when not empty: run by the tool, then the step is called a second time
    UserRecord result;    // of the last call
    int id_after_step;    // current_user_id right after the last call
    int user_id;          // get_current_user_id afterwards
    std::string rows;     // uid|name|level|system by uid afterwards
  };
  const std::vector<Case> cases{
      {"first start: a row is inserted", users, "", UserRecord::settled, 1, 1, "1|" + display + "||" + login},
      {"a second call adds nothing", users, "select 1;", UserRecord::settled, 1, 1, "1|" + display + "||" + login},
      {"no users table: nothing written", "create table other (x);", "", UserRecord::no_users_table, -1, digest, ""},
      {"schema made between two calls", "create table other (x);", users, UserRecord::settled, 1, 1,
       "1|" + display + "||" + login},
      {"found by its login", users + "insert into users values (7,'Anna',2,null," + L + ");", "",
       UserRecord::settled, 7, 7, "7|Anna|2|" + login},
      {"alternative id without system: taken over",
       users + "insert into users values (" + A + ",'old',null,null,null);", "", UserRecord::settled, alternative,
       alternative, A + "|old||" + login},
      {"alternative id of another login: a new row",
       users + "insert into users values (" + A + ",'old',null,null,'someone');", "", UserRecord::settled,
       alternative + 1, alternative + 1,
       A + "|old||someone\n" + std::to_string(alternative + 1) + "|" + display + "||" + login},
      {"digest id of another login: taken over", users + "insert into users values (" + D + ",'x',null,null,'other');",
       "", UserRecord::settled, digest, digest, D + "|x||" + login},
      {"two rows of the login: abandoned, the digest id",
       users + "insert into users values (5,'a',null,null," + L + "),(6,'b',null,null," + L + ");", "",
       UserRecord::abandoned, -1, digest, "5|a||" + login + "\n6|b||" + login},
      {"users table without system: abandoned", "create table users (uid integer primary key, name text);", "",
       UserRecord::abandoned, -1, digest, ""},
  };
  // Each case gets its own database file (users0.db, users1.db, ...), so no case sees another's
  // rows.
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/users" + std::to_string(n++) + ".db";
    // The tool prints nothing when the setup succeeds, so any output means the fixture was not
    // built.
    ASSERT_EQ(sqlite3_cli(path, c.setup), "");
    // Reset before each step, so that current_user_id reflects only this case's call.
    set_current_user_id(-1);
    dbconnect(ConnParams("", path));
    UserRecord result = record_user();
    if (!c.between.empty()) {
      // Only "Error" is checked, because a between script such as "select 1;" prints its result.
      ASSERT_EQ(sqlite3_cli(path, c.between).find("Error"), std::string::npos);
      result = record_user();
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(current_user_id, c.id_after_step);
    EXPECT_EQ(get_current_user_id(), c.user_id);
    // The connection is closed before the tool reads the file back.
    dbclose();
    std::string rows = sqlite3_cli(path, "select uid,name,level,system from users order by uid");
    // The tool ends its output with a newline; it is dropped so that the expectations, joined by
    // "\n", compare exactly.
    if (!rows.empty() && rows.back() == '\n') rows.pop_back();
    // A missing table or column counts as no rows, which matches the "" expected for schemas
    // without users or without system.
    if (rows.find("no such table") != std::string::npos || rows.find("no such column") != std::string::npos)
      rows.clear();
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
