// The one connection switched between the main and the language database, and the boxes of a
// language database that cannot be opened.

#include "datastore/database_switch.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "Transaction_sqlite.h"
#include "Hooks/dialog_hook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DatabaseSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    main_file = dir + "/norvane.db";
    language_file = dir + "/norvane_i18n.db";
    ASSERT_EQ(sqlite3_cli(main_file, "create table joint_data (id integer primary key);"), "");
    ASSERT_EQ(sqlite3_cli(language_file, "create table language (code text);"), "");
    main_connection.dbase = main_file;
    dbconnect(main_connection);
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r);
      open_during_boxes.push_back(db_connection ? open_database() : "none");
      return int(dialog_ok);
    });
  }
  void TearDown() override {
    set_dialog_answerer(nullptr);
    if (db_connection) dbclose();
  }

  // The table that tells the two files apart, as the open connection sees it.
  static std::string open_database() {
    Query q("select name from sqlite_master where type='table'");
    return q.FetchOne<std::string>();
  }

  const TempDir temp;
  const std::string dir = temp.path;
  std::string main_file, language_file;
  std::vector<DialogRequest> boxes;
  std::vector<std::string> open_during_boxes;
};

TEST_F(DatabaseSwitch, BackAndForthKeepingTheLanguageFile) {
  EXPECT_TRUE(use_language_database(language_file));
  EXPECT_EQ(open_database(), "language");
  use_main_database();
  EXPECT_EQ(open_database(), "joint_data");
  EXPECT_TRUE(use_language_database("")) << "an empty name keeps the language file used last";
  EXPECT_EQ(open_database(), "language");
  dbclose();
  use_main_database();
  EXPECT_EQ(open_database(), "joint_data") << "with nothing open the main database is opened all the same";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DatabaseSwitch, LanguageDatabaseInAMissingDirectory) {
  const std::string missing = dir + "/missing/norvane_i18n.db";
  EXPECT_FALSE(use_language_database(missing));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].kind, DialogRequest::message);
  EXPECT_EQ(boxes[0].type, dialog_error);
  EXPECT_EQ(boxes[0].text, missing);
  EXPECT_FALSE(boxes[0].with_parent);
  EXPECT_EQ(boxes[1].type, dialog_error);
  EXPECT_EQ(boxes[1].text, "DB-Error Code:14\nDB-Error Message:unable to open database file\nContext:dbconnect\n");
  ASSERT_NE(db_connection, nullptr);
  EXPECT_EQ(open_database(), "joint_data");
  EXPECT_EQ(open_during_boxes, (std::vector<std::string>{"joint_data", "joint_data"}))
      << "the boxes' own main loops may use the main database";
}

TEST_F(DatabaseSwitch, MainDatabaseErrorsReachTheCaller) {
  main_connection.dbase = dir + "/missing/norvane.db";
  EXPECT_THROW(use_main_database(), SQLerror_sqlite);
  EXPECT_EQ(db_connection, nullptr);
  EXPECT_TRUE(boxes.empty());
}

// The switch closes the connection: a transaction open on it would end unseen by its owner.
TEST_F(DatabaseSwitch, LanguageDatabaseInsideATransactionIsAFault) {
  EXPECT_DEATH(
      {
        Transaction_sqlite tr;
        tr.open();
        use_language_database(language_file);
      },
      "open_transactions.empty");
}

}  // namespace
