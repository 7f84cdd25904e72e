#ifndef NORVANE_TESTS_APP_STORE_TEST_DB_H
#define NORVANE_TESTS_APP_STORE_TEST_DB_H

// A temporary database of the current schema version for one test case, with the sqlite3 tool as
// the outside witness of what the program stored.

#include "Ardelnix_Base/sql_test_db.h"
#include "datastore/db_schema.h"

#include <string>

class StoreTestDb : public SqlTestDb {
 protected:
  void SetUp() override {
    SqlTestDb::SetUp();
    execute_statement(base_schema_script);
    for (void (*step)() : {upgrade_schema_1_to_2, upgrade_schema_2_to_3, upgrade_schema_3_to_4,
                           upgrade_schema_4_to_5, upgrade_schema_5_to_6, upgrade_schema_6_to_7})
      step();
  }

  // The tool's output of a statement, without the final line feed.
  std::string sql(const std::string &statement) {
    std::string out = cli(statement);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  int count(const std::string &table_and_condition) {
    return std::stoi(sql("select count(*) from " + table_and_condition));
  }
};

#endif
