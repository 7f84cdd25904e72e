// The program's writes by the kind of rows they touched: every table of the program's schema and of
// the infrastructure's is of a kind, and the stores' writes are told by kind once committed, those
// that wrote nothing not at all.

#include "datastore/own_writes.h"

#include "FetchIStream_common.h"
#include "datastore/infrastructure_store.h"
#include "datastore/infrastructure_test_db.h"
#include "datastore/program_option_store.h"
#include "datastore/terminal_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OwnWritesTest : public PlantDb {
 protected:
  void SetUp() override {
    PlantDb::SetUp();
    take_own_writes();
  }
  void TearDown() override {
    take_own_writes();
    PlantDb::TearDown();
  }
};

// Read from the database, not listed here: a table a later schema adds fails until it has a kind.
TEST_F(OwnWritesTest, EveryTableOfTheSchemaAndOfTheInfrastructureHoldsAKindOfRows) {
  Query q("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name");
  std::vector<std::string> tables, without_kind;
  Query_Row row;
  while ((q >> row).good()) {
    std::string name;
    row >> name;
    tables.push_back(name);
    if (!rows_of_table(name)) without_kind.push_back(name);
  }
  EXPECT_EQ(tables.size(), stored_row_kinds);
  EXPECT_EQ(without_kind, std::vector<std::string>{});
  EXPECT_EQ(rows_of_table("P_INFR_Cell"), StoredRows::cell);
  EXPECT_FALSE(rows_of_table("texte_EN"));
}

TEST_F(OwnWritesTest, AStoresWriteIsToldByKindOnceCommittedAndAWriteRefusedNotAtAll) {
  const struct Case {
    const char *write;
    std::function<void()> act;
    StoredRowSet added, changed;
  } cases[] = {
      {"a cell created", [] { insert_cell("Annex"); }, stored_rows({StoredRows::cell}), {}},
      {"a placed wrench deleted", [] { delete_placed_wrench(load_placed_wrenches(std::nullopt).at(0)); }, {},
       stored_rows({StoredRows::placed_wrench})},
      // Saved as an update, else as an insert: both may be tried.
      {"a program option stored", [] { store_program_option_text("del_on_connect", "1"); },
       stored_rows({StoredRows::setting}), stored_rows({StoredRows::setting})},
      {"a terminal changed elsewhere, so not deleted",
       [] {
         TerminalSettings listed = load_terminal_settings().at(0);
         listed.name = "Line 9";
         EXPECT_EQ(delete_listed_terminal(listed), StoredRow::changed);
       },
       {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.write);
    c.act();
    const OwnWrite write = take_own_writes();
    EXPECT_EQ(write.added, c.added);
    EXPECT_EQ(write.changed, c.changed);
    EXPECT_FALSE(write.unknown);
  }
}

TEST_F(OwnWritesTest, AWriteToATableOfNoKindIsToldAsUnknown) {
  execute_statement("create table notes (text text)");
  take_own_writes();
  execute_statement("insert into notes values ('x')");
  const OwnWrite write = take_own_writes();
  EXPECT_TRUE(write.unknown);
  EXPECT_FALSE(write.empty());
}

}  // namespace
