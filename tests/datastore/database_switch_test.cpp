// The one connection switched between the main and the language database, and the boxes of a
// language database that cannot be opened.

#include "datastore/database_switch.h"

#include "Ardelnix_Base/sql_test_db.h"
#include "Transaction_sqlite.h"
#include "Hooks/dialog_hook.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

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

// Opening would create the file: started from another folder the program left an empty language
// database there. One box says where it looked; no file is made.
TEST_F(DatabaseSwitch, MissingLanguageDatabaseIsNotCreated) {
  const std::string paths[] = {dir + "/missing/norvane_i18n.db", dir + "/norvane_i18n_elsewhere.db"};
  for (const std::string &missing : paths) {
    SCOPED_TRACE(missing);
    boxes.clear();
    open_during_boxes.clear();
    EXPECT_FALSE(use_language_database(missing));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogRequest::message);
    EXPECT_EQ(boxes[0].type, dialog_error);
    const std::filesystem::path path(missing);
    EXPECT_EQ(boxes[0].text, "The language database " + path.filename().string() + " was not found in the folder " +
                                 path.parent_path().string() + ".\nNorvane is started from its own folder.");
    EXPECT_FALSE(boxes[0].with_parent);
    EXPECT_FALSE(std::filesystem::exists(missing));
    ASSERT_NE(db_connection, nullptr);
    EXPECT_EQ(open_database(), "joint_data");
    EXPECT_EQ(open_during_boxes, std::vector<std::string>{"joint_data"});
    boxes.clear();
    EXPECT_FALSE(use_language_database(missing));
    EXPECT_TRUE(boxes.empty()) << "said once";
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(open_database(), "joint_data");
  }
}

// The main database cannot be opened again after a language step: the switch itself throws nothing
// (its caller may have nothing to do with the main database), and no statement later fails with "no
// database open": each opens the main database first, its caller told when that fails, until it works.
TEST_F(DatabaseSwitch, AFailedReopeningIsTriedAgainByTheNextStatement) {
  const std::string main_file_path = main_connection.dbase;
  main_connection.dbase = dir + "/missing/norvane.db";
  EXPECT_NO_THROW(use_main_database());
  EXPECT_EQ(db_connection, nullptr);
  EXPECT_TRUE(use_language_database(language_file));
  EXPECT_EQ(open_database(), "language");
  EXPECT_NO_THROW(use_main_database());
  EXPECT_EQ(db_connection, nullptr);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      open_database();
      ADD_FAILURE() << "a statement without a database ran";
    } catch (const SQLerror_sqlite &e) {
      EXPECT_EQ(e.Context(), "dbconnect");
      EXPECT_EQ(e.Code(), SQLITE_CANTOPEN);
    }
  }
  EXPECT_TRUE(boxes.empty()) << "the statement's caller shows it";

  main_connection.dbase = main_file_path;
  EXPECT_EQ(open_database(), "joint_data");
  dbclose();
  try {
    open_database();
    ADD_FAILURE() << "a statement without a database ran";
  } catch (const SQLerror_sqlite &e) {
    EXPECT_EQ(e.Message(), "no database open") << "reopened once, the database is not opened behind a close";
  }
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
