// A write that takes a row's id from a form's field (a search field, a chooser, the slot's chosen
// step, the library list's rows) while another copy of the program (the sqlite3 tool) replaces that
// row under its id, changes it or deletes it: nothing is written and the other copy's rows stay byte
// for byte. Untouched, the same write goes through.

#include "datastore/infrastructure_store.h"
#include "datastore/sequence_store.h"
#include "datastore/slot_store.h"
#include "datastore/terminal_store.h"

#include "datastore/infrastructure_test_db.h"
#include "datastore/second_copy_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// A terminal key that is not in the plant's rows, used by the register_terminal case; fill deletes
// its settings rows so every round registers it anew.
const char *const new_terminal_key = "00:11:22:33:44:55";

// Each round is rebuilt with fill, and the two listed_ helpers hand a write the row exactly as the
// form's list loaded it, so the write has stored values to compare with.
class FormIds : public PlantDb {
 protected:
  // Runs before every field and case because the previous round may have replaced, changed,
  // deleted or written rows. The plant is emptied with second_copy's statement, then the plant,
  // its terminal and the Sigma rows (sequence 3, as the cases name it) are put back.
  void fill() {
    sql(second_copy::plant_emptied());
    sql(std::string("delete from global_settings where program='") + new_terminal_key + "'");
    execute_statement(plant_rows);
    execute_statement(plant_terminal_rows);
    execute_statement(second_copy::plant_sigma());
  }
  // Scans the loaded step list for the id. A missing step adds a failure without ending the test
  // and returns a default step, so the remaining rounds still run.
  static ProcessStep listed_step(int id) {
    for (const ProcessStep &s : load_process_steps())
      if (s.id == id) return s;
    ADD_FAILURE() << "no step " << id;
    return ProcessStep();
  }
  // The same scan, over the placed-wrench list.
  static PlacedWrench listed_wrench(int id) {
    for (const PlacedWrench &w : load_placed_wrenches(std::nullopt))
      if (w.id == id) return w;
    ADD_FAILURE() << "no wrench " << id;
    return PlacedWrench();
  }
};

// Each field runs four rounds, in which the other copy replaces the row, changes it, deletes it or
// leaves it alone. The field's value is always read before the other copy acts, as when a form
// stays open.
TEST_F(FormIds, AWriteTakesAnIdOnlyWhileItsRowReadsAsTheFieldShowedIt) {
  // Reads what the field shows and gives the write, which says what it found.
  using Write = std::function<StoredRow()>;
  // Copied so the slot writes can capture it by value.
  const std::string terminal = plant_terminal_key;
  // replaced, changed and deleted hold the other copy's statements for the row the field names.
  // shown reads what the field shows now and returns the write to run later.
  const struct Field {
    const char *what;
    const char *replaced, *changed, *deleted;
    std::function<Write()> shown;
    // Only the library case sets this to false, because it loads entries and writes no row.
    bool writes_rows = true;  // what the write does when it goes through
  } fields[] = {
      {"a new step's sequence", second_copy::replaces_sigma(), second_copy::renames_sigma(),
       second_copy::deletes_sigma(),
       [&] { return Write([] { return insert_process_step("Step new", {3, "Sigma"}, {1, "Assembly", 204512u}); }); }},
      {"a saved step's sequence", second_copy::replaces_sigma(), second_copy::renames_sigma(),
       second_copy::deletes_sigma(),
       [&] {
         // Step 1 is taken here, before the other copy's statement, so the update carries the
         // values it compares against.
         const ProcessStep s = listed_step(1);
         return Write([s] { return update_process_step(s, "Mount wheels", {3, "Sigma"}, {1, "Assembly", std::nullopt}); });
       }},
      {"a step's wrench as its search read it", second_copy::replaces_wrench_2_by_999(),
       second_copy::gives_wrench_2_serial_999(), second_copy::deletes_wrench_2(),
       [&] { return Write([] { return insert_process_step("Step new", {1, "Wheels"}, {2, "Paint shop", 204513u}); }); }},
      {"a step's wrench as the wrench list showed it", second_copy::replaces_wrench_2_by_999(),
       second_copy::gives_wrench_2_serial_999(), second_copy::deletes_wrench_2(),
       [&] {
         // Wrench 2 as the wrench list loaded it, turned into the step form's wrench.
         const ShownStepWrench w = shown_step_wrench(listed_wrench(2));
         return Write([w] { return insert_process_step("Step new", {1, "Wheels"}, w); });
       }},
      {"a step's wrench as the step's row showed it", second_copy::replaces_wrench_2_by_999(),
       "update p_infr_wrench set cell_id=1 where id=2", second_copy::deletes_wrench_2(),
       [&] {
         // Wrench 2 stands in cell 7, so the form shows it as (2, "Paint shop"). The changed
         // statement for this field moves it to cell 1, which the update must notice.
         const ProcessStep s = listed_step(1);
         return Write([s] { return update_process_step(s, "Mount wheels", {1, "Wheels"}, {2, "Paint shop", std::nullopt}); });
       }},
      {"a new placed wrench's cell", second_copy::replaces_cell_7(), second_copy::renames_cell_7(),
       second_copy::deletes_cell_7(),
       [&] { return Write([] { return insert_placed_wrench("Q87-50", 204513, CellRecord("Paint shop", 7)); }); }},
      {"a saved placed wrench's cell", second_copy::replaces_cell_7(), second_copy::renames_cell_7(),
       second_copy::deletes_cell_7(),
       [&] {
         // Wrench 1 stands in cell 1 and is moved to cell 7, the cell the other copy touches.
         const PlacedWrench w = listed_wrench(1);
         return Write([w] { return update_placed_wrench(w, "Q87-200", 204512, CellRecord("Paint shop", 7)); });
       }},
      {"a saved terminal's cell", second_copy::replaces_cell_7(), second_copy::renames_cell_7(),
       second_copy::deletes_cell_7(),
       [&] {
         // The plant registers one terminal, so the list's first entry is that terminal.
         const std::vector<TerminalSettings> listed = load_terminal_settings();
         EXPECT_EQ(listed.size(), 1u);
         const TerminalSettings t = listed.front();
         // The terminal's own cell is cell 7 too: the other copy's change of it is the cell's alone.
         return Write([t] { return store_listed_terminal(t, "Line 4", CellRecord("Paint shop", 7)); });
       }},
      {"a registered terminal's cell", second_copy::replaces_cell_7(), second_copy::renames_cell_7(),
       second_copy::deletes_cell_7(),
       [&] { return Write([] { return register_terminal(new_terminal_key, "Bench 2", CellRecord("Paint shop", 7)); }); }},
      {"the slot's step at play", second_copy::replaces_step_2(), second_copy::gives_step_2_wheels(),
       second_copy::deletes_step_2(),
       [&] {
         // Slot 2 is the plant's running slot, over step 2 "Fit doors" and sequence 2 "Doors".
         const std::optional<SlotStep> chosen = slot_step(2);
         EXPECT_TRUE(chosen);
         const SlotStep step = chosen.value_or(SlotStep());
         EXPECT_EQ(step.sequence_name, "Doors");
         return Write([step, terminal] {
           int64_t id = 0;
           // 204513 is the serial of wrench 2, the wrench step 2 uses.
           const StoredRow found = insert_shown_slot(step, {0, 204513, "anna", terminal, 2, "", ""}, id);
           // The id is filled in exactly when the slot went in, which happens only when its rows
           // read as the form showed them.
           EXPECT_EQ(id != 0, found == StoredRow::as_loaded);
           return found;
         });
       }},
      {"the slot's step at play, its sequence renamed", second_copy::replaces_step_2(),
       "update sequence set name='Doors B' where id=2", second_copy::deletes_step_2(),
       [&] {
         // The chosen step keeps sequence 2's name, so renaming the sequence makes the step read
         // differently although its ids are unchanged.
         const SlotStep step = slot_step(2).value_or(SlotStep());
         return Write([step, terminal] {
           int64_t id = 0;
           return insert_shown_slot(step, {0, 204513, "", terminal, 2, "", ""}, id);
         });
       }},
      {"the slot's step at play, its wrench moved to another cell", second_copy::replaces_step_2(),
       "update p_infr_wrench set cell_id=1 where id=2", second_copy::deletes_step_2(),
       [&] {
         const SlotStep step = slot_step(2).value_or(SlotStep());
         // This is wrench 2's cell as loaded; the changed statement moves the wrench to cell 1.
         EXPECT_EQ(step.cell_name, "Paint shop");
         return Write([step, terminal] {
           int64_t id = 0;
           return insert_shown_slot(step, {0, 204513, "", terminal, 2, "", ""}, id);
         });
       }},
      {"the library's rows the Home page adds to the wrench", second_copy::replaces_sigma(),
       second_copy::renames_sigma(), second_copy::deletes_sigma(),
       [&] {
         // Sigma between two others: none of the three is loaded when it is found changed.
         const std::vector<ListedLibraryEntry> listed{
             {load_sequence(1), false}, {load_sequence(3), false}, {load_sequence(2), false}};
         // load_library_entries hands back all three entries or none. With Sigma changed, the
         // unchanged sequences on either side of it are not loaded either.
         return [listed] {
           std::vector<LibraryEntry> entries;
           const StoredRow found = load_library_entries(listed, entries);
           EXPECT_EQ(entries.size(), found == StoredRow::as_loaded ? 3u : 0u);
           if (entries.size() == 3) {
             EXPECT_EQ(entries[1].sequence.name, "Sigma");
           }
           return found;
         };
       },
       false},
  };
  for (const Field &f : fields) {
    const std::pair<const char *, const char *> others[] = {
        {"replaced under its id", f.replaced}, {"changed", f.changed}, {"deleted", f.deleted}, {"untouched", nullptr}};
    for (const auto &other : others) {
      SCOPED_TRACE(std::string(f.what) + ", " + other.first);
      fill();
      // shown must run before the other copy's statement. Run after it, the field would show the
      // changed row and the write would rightly go through.
      const Write write = f.shown();
      if (other.second) sql(other.second);
      // The dump is taken after the other copy has acted, so the comparison sees only what the
      // write did.
      const std::string before = sql(".dump");
      const StoredRow found = write();
      if (other.second) {
        // Any outcome other than as_loaded counts as a refused write.
        EXPECT_NE(found, StoredRow::as_loaded);
        EXPECT_EQ(sql(".dump"), before);
      } else {
        EXPECT_EQ(found, StoredRow::as_loaded);
        // When untouched, the database changes exactly when the field's write stores rows.
        EXPECT_EQ(sql(".dump") != before, f.writes_rows);
      }
    }
  }
}

}  // namespace
