/*
 * Tests Global_Settings, which keeps one text per user id, program and name in the global_settings
 * table. Lookups that find no row, two rows or a NULL value give the empty text, and user id -1
 * reads and writes the row whose userid is NULL. Saves and reads go through class-wide hooks,
 * which print instead of using the database while none is open.
 */
#include "Ardelnix_Base/sql_test_db.h"
#include "Global_Settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The table as the schema creates it.
const char *const settings_ddl =
    "CREATE TABLE global_settings (\n  userid integer NOT NULL,\n  program text NOT NULL,\n  name text NOT NULL,\n"
    "  wert text\n)";

class SettingsTest : public SqlTestDb {
protected:
  void SetUp() override {
    SqlTestDb::SetUp();
    execute_statement(settings_ddl);
  }
  // Reads a setting and returns what it wrote on standard output and error as well.
  std::string read(int userid, const std::string &name, std::string *out = nullptr) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string v = Global_Settings(userid, "corvanteril", name).value();
    // Both streams are joined so that any warning shows up; without out, any output at all fails
    // the test.
    std::string o = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    if (out)
      *out = o;
    else
      EXPECT_EQ(o, "") << name;
    return v;
  }
};

} // namespace

TEST_F(SettingsTest, SavingTwiceKeepsOneRowWithTheSecondValue) {
  Global_Settings s(5, "corvanteril", "lang");
  EXPECT_EQ(s.value(), "");
  // set_value stores right away, and the later save_value replaces that row instead of adding a
  // second one.
  s.set_value("de");
  Global_Settings::save_value(5, "corvanteril", "lang", "en");
  EXPECT_EQ(cli("select userid,program,name,wert from global_settings"), "5|corvanteril|lang|en\n");
  EXPECT_EQ(read(5, "lang"), "en");
  EXPECT_EQ(s.value(), "de") << "the object keeps what it set";
}

TEST_F(SettingsTest, ReadsThatFindNothingUsableGiveTheEmptyTextSilently) {
  Global_Settings::save_value(0, "corvanteril", "shared", "x");
  execute_statement("insert into global_settings values (5,'corvanteril','twice','a');"
                    "insert into global_settings values (5,'corvanteril','twice','b');"
                    "insert into global_settings values (5,'corvanteril','nullvalue',null)");
  for (const char *name : {"never", "twice", "nullvalue"})
    EXPECT_EQ(read(5, name), "") << name;
  EXPECT_EQ(read(0, "shared"), "x");
  EXPECT_EQ(read(6, "shared"), "") << "user 0 is not a fallback for other users";
}

TEST_F(SettingsTest, RowWithoutUserIsTheFallback) {
  // The schema's table has no room for it; another table layout shows the lookup.
  execute_statement("drop table global_settings;"
                    "create table global_settings (userid integer, program text, name text, wert text);"
                    "insert into global_settings values (null,'corvanteril','lang','fr')");
  // User 5 has no row of its own, so the NULL-userid row answers; for -1 that row is the user's
  // own.
  EXPECT_EQ(read(5, "lang"), "fr");
  EXPECT_EQ(read(-1, "lang"), "fr");
  // Saving for -1 updates that same row rather than inserting another, so the count stays 1.
  Global_Settings::save_value(-1, "corvanteril", "lang", "it");
  EXPECT_EQ(cli("select count(*), wert from global_settings"), "1|it\n");
}

TEST_F(SettingsTest, MissingTableGivesOneWarningAndTheEmptyText) {
  execute_statement("drop table global_settings");
  std::string output;
  EXPECT_EQ(read(5, "lang", &output), "");
  // The lookup for a real user and the one for -1 each report the missing table with one line of
  // their own.
  EXPECT_EQ(output, "Global_Settings_db:44: 1 ?\n");
  EXPECT_EQ(read(-1, "lang", &output), "");
  EXPECT_EQ(output, "Global_Settings_db:54: 1 ?\n");
}

TEST_F(SettingsTest, FailedSaveThrowsAndKeepsTheValue) {
  Global_Settings s(-1, "corvanteril", "lang");
  try {
    s.set_value("de"); // the insert of a NULL user id breaks NOT NULL
    FAIL() << "no exception";
  } catch (const SQLerror_sqlite &e) {
    // 19 is SQLite's constraint-violation code, raised here by the NOT NULL on userid.
    EXPECT_EQ(e.Code(), 19);
  }
  EXPECT_EQ(s.value(), "");

  Global_Settings t(5, "corvanteril", "lang");
  t.set_value("old");
  // The second hook replaces the save; when it throws, the object keeps the value it had before.
  Global_Settings::set_hooks(nullptr, [](std::int64_t, const std::string &, const std::string &, const std::string &) {
    throw std::runtime_error("save refused");
  });
  EXPECT_THROW(t.set_value("new"), std::runtime_error);
  EXPECT_EQ(t.value(), "old");
  // The hooks are class-wide, so the database ones are put back for the tests that follow.
  Global_Settings::use_database(true);
}

TEST_F(SettingsTest, WithoutDatabaseTheHooksPrintOnStandardOutput) {
  // With the connection closed, reads print the key in brackets and give the empty text.
  dbclose();
  std::string output;
  EXPECT_EQ(read(5, "lang", &output), "");
  EXPECT_EQ(output, "Global_Settings: [5,corvanteril,lang]\n");
  testing::internal::CaptureStdout();
  Global_Settings::save_value(0, "corvanteril", "lang", "de");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Global_Settings: [0,corvanteril,lang]=de\n");

  // Reconnecting to the same file brings database storage back without a use_database call, and
  // the printed save left no row behind.
  dbconnect(ConnParams("", path));
  EXPECT_EQ(cli("select count(*) from global_settings"), "0\n");
  Global_Settings::save_value(0, "corvanteril", "lang", "de");
  EXPECT_EQ(read(0, "lang"), "de");
}
