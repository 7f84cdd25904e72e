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

namespace {

// A change of a listed wrench or step writes only the columns its form changed: a value the list
// cannot show as stored (a serial beyond 32 bits, text in the number column, a REAL, a blob, a text
// with a zero byte) stays as stored, and a save of the row as listed writes nothing.
class ChangedColumnsTest : public PlantDb {};

TEST_F(ChangedColumnsTest, AColumnLeftAsListedKeepsWhatIsStoredAndAnUntouchedChangeWritesNothing) {
  const char *const stored[] = {"'12abc'", "9223372036854775807", "4294967296", "-5", "123.75", "x'3132'"};
  for (const char *serno : stored) {
    SCOPED_TRACE(serno);
    sql(std::string("update p_infr_wrench set serno=") + serno + ", wrench=cast(x'5772006e6368' as text) where id=1");
    const std::string as_stored = sql("select quote(wrench)||quote(serno) from p_infr_wrench where id=1");
    const auto listed = [] {
      for (const PlacedWrench &w : load_placed_wrenches(std::nullopt))
        if (w.id == 1) return w;
      return PlacedWrench();
    };
    PlacedWrench w = listed();
    ASSERT_EQ(w.type, "Wr");
    // What is no wrench's 32-bit serial reads as 0 and shows the sign; a REAL reads rounded, a blob
    // as the text of its bytes ("12"). Either way a save as listed writes nothing.
    const std::string s = serno;
    const uint32_t read = s == "123.75" ? 124u : s == "x'3132'" ? 12u : 0u;
    EXPECT_EQ(w.serial_shown, read != 0);
    EXPECT_EQ(w.serial, read);
    const std::string before = sql(".dump");
    EXPECT_EQ(update_placed_wrench(w, w.type, w.serial, CellRecord(w.cell_name, w.cell_id)), StoredRow::as_loaded);
    EXPECT_EQ(sql(".dump"), before);
    EXPECT_EQ(update_placed_wrench(w, w.type, w.serial, CellRecord("bench", 2)), StoredRow::as_loaded);
    EXPECT_EQ(sql("select quote(wrench)||quote(serno)||cell_id from p_infr_wrench where id=1"), as_stored + "2");
    sql("update p_infr_wrench set cell_id=1 where id=1");
  }
  sql("update p_infr_process_step set step=cast(x'53746570007461696c' as text), seq_id=3000000000 where id=1;"
      "update sequence set id=3000000000 where id=1; update sequence_joints set sequence=3000000000 where sequence=1");
  const std::string step = sql("select quote(step) from p_infr_process_step where id=1");
  for (const ProcessStep &s : load_process_steps()) {
    if (s.id != 1) continue;
    EXPECT_EQ(s.step, "Step");
    EXPECT_EQ(s.sequence_id, 3000000000);
    const std::string before = sql(".dump");
    const ShownStepWrench wrench{s.wrench_id, s.cell_name, std::nullopt};
    EXPECT_EQ(update_process_step(s, s.step, {s.sequence_id, s.sequence_name}, wrench), StoredRow::as_loaded);
    EXPECT_EQ(sql(".dump"), before);
    EXPECT_EQ(update_process_step(s, s.step, {2, "Doors"}, wrench), StoredRow::as_loaded);
    EXPECT_EQ(sql("select quote(step)||seq_id from p_infr_process_step where id=1"), step + "2");
  }
}

}  // namespace
