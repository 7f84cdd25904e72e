// A cell read by its id, and the names the cell chooser tests and stores.

#include "datastore/infrastructure_store.h"

#include "FetchIStream_common.h"
#include "datastore/infrastructure_test_db.h"

namespace {

class CellRecordTest : public PlantDb {};

TEST_F(CellRecordTest, AnIdReadsItsNameZeroReadsNothingAMissingRowIsNone) {
  ASSERT_TRUE(find_cell(7).has_value());
  EXPECT_EQ(find_cell(7)->name, "Paint shop");
  EXPECT_EQ(find_cell(7)->id, 7);
  EXPECT_FALSE(find_cell(99).has_value());
  execute_statement("drop table p_infr_cell");
  const std::optional<CellRecord> none = find_cell(0);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->name, "");
  EXPECT_EQ(none->id, 0);
  EXPECT_THROW(find_cell(7), SQLerror_sqlite) << "a missing table is no missing row";
}

TEST_F(CellRecordTest, ANameIsTakenWhateverItsCaseAndOuterSpacesANewOneIsStoredTrimmed) {
  for (const char *taken : {"Paint shop", "paint SHOP", "  paint shop  ", "dock"}) EXPECT_TRUE(cell_name_taken(taken)) << taken;
  for (const char *free : {"Paint", "paint  shop", "Cell A"}) EXPECT_FALSE(cell_name_taken(free)) << free;

  // The cell is given back as stored, so that a write comparing it meets what was written.
  const CellRecord cell = insert_cell("  Cell A  ");
  EXPECT_EQ(cell.id, 8);
  EXPECT_EQ(cell.name, "Cell A");
  EXPECT_EQ(sql("select '[' || name || ']' from p_infr_cell where id=8"), "[Cell A]");
  EXPECT_EQ(cell_as_shown(cell), StoredRow::as_loaded);
  EXPECT_TRUE(cell_name_taken("cell a"));
  // Only spaces go: a tab stays part of the name.
  EXPECT_EQ(insert_cell("\tTabbed ").name, "\tTabbed");
  EXPECT_EQ(sql("select name = char(9) || 'Tabbed' from p_infr_cell where id=9"), "1");
}

}  // namespace
