// Two copies of the program on one database: this one loaded a sequence or a fastener into its
// editor or list; the other (the sqlite3 tool here) deleted it and created a new row, which took the
// freed id. A save or delete by this copy writes nothing then, and the other copy's rows stay byte
// for byte; with nothing done by the other copy the same save or delete goes through.

#include "datastore/infrastructure_store.h"
#include "datastore/joint_setting_store.h"
#include "datastore/results_list.h"
#include "datastore/sequence_store.h"
#include "datastore/terminal_store.h"

#include "datastore/second_copy_rows.h"
#include "datastore/infrastructure_test_db.h"
#include "datastore/store_test_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each case loads second_copy::library() itself, so the fixture needs nothing beyond the base
// database.
class SecondCopy : public StoreTestDb {};

TEST_F(SecondCopy, ASaveOrDeleteActsOnlyOnTheRowItsWindowLoaded) {
  // Loads what this copy's window shows and gives its save or delete, which says whether it wrote.
  using Write = std::function<bool()>;
  // open loads rows now and returns a closure that writes them later. This split lets the other
  // copy act between the load and the write.
  const struct Case {
    const char *what;
    const char *other_copy;
    std::function<Write()> open;
  } cases[] = {
      {"stale sequence renamed", second_copy::replaces_wheel_hub(),
       [] {
         const ShownSequence hub = load_shown_sequence(2);
         // hub is captured by value, so the write uses the sequence as it was loaded, not a fresh
         // read.
         return [hub] {
           const SavedSequence saved = save_sequence_steps(hub, "Wheel hub 2", hub.steps);
           // A write counts as done only if it kept id 2, found the sequence row as loaded and
           // changed no step.
           return saved.id == 2 && saved.sequence == StoredRow::as_loaded && !saved.step_changed;
         };
       }},
      {"sequence whose step's fastener id was given again", second_copy::replaces_m10(),
       [] {
         // Base's second step uses M10, id 2. After replaces_m10, that id belongs to "M16 B", so
         // the step's fastener is a different one.
         const ShownSequence base = load_shown_sequence(1);
         return [base] { return save_sequence_steps(base, "Base 2", base.steps).id == 1; };
       }},
      {"the same, the other copy leaving the step rows", second_copy::replaces_m10_keeping_steps(),
       [] {
         // Here the other copy leaves Base's step rows, so they still name id 2, which is now "M16
         // B".
         const ShownSequence base = load_shown_sequence(1);
         return [base] {
           const SavedSequence saved = save_sequence_steps(base, "Base 2", base.steps);
           return saved.id == 1 && saved.sequence == StoredRow::as_loaded;
         };
       }},
      {"copy with a step of a stale fastener list", second_copy::replaces_m10(),
       [] {
         const JointSettingRecord listed = load_joint_setting(2);
         // An id above 0 means that copy_sequence created the copy.
         return [listed] { return copy_sequence("Base", {listed}).id > 0; };
       }},
      {"stale fastener edited", second_copy::replaces_m10(),
       [] {
         const JointSettingRecord stored = load_joint_setting(2);
         return [stored] {
           JointSettingRecord edited = stored;
           edited.name = "M10 flange";
           return update_joint_setting(stored, edited) == FastenerSave::saved;
         };
       }},
      {"stale sequence deleted", second_copy::replaces_wheel_hub(),
       [] {
         const ShownSequence hub = load_shown_sequence(2);
         // This compares delete_sequence's finding against as_loaded, as the save cases do.
         return [hub] { return delete_sequence(hub).sequence == StoredRow::as_loaded; };
       }},
      {"stale fastener deleted", second_copy::replaces_m10(),
       [] {
         const JointSettingRecord listed = load_joint_setting(2);
         return [listed] { return delete_joint_setting(listed).row == StoredRow::as_loaded; };
       }},
  };
  for (const Case &c : cases) {
    // Each case also runs without the other copy. This shows that the refusal comes from the other
    // copy's change and not from the write itself.
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      // The library is deleted and inserted again before each run, so every run starts with the
      // same rows and ids.
      execute_statement(second_copy::library());
      // The rows must be loaded before the other copy acts, so that what this copy holds is stale.
      const Write write = c.open();
      if (other_acted) sql(c.other_copy);
      // The dump is taken after the other copy has acted, so any difference comes only from this
      // copy's write.
      const std::string before = sql(".dump");
      const bool written = write();
      if (other_acted) {
        EXPECT_FALSE(written);
        // A refused write must leave the whole database unchanged, the other copy's rows included.
        EXPECT_EQ(sql(".dump"), before);
      } else {
        EXPECT_TRUE(written);
        EXPECT_NE(sql(".dump"), before);
      }
    }
  }
}

// --- The plant's lists: the results list, and the setup page's placed wrenches, process steps and
// terminals. A list row's action finds it gone or changed and acts on none of the rows it names.

class SecondCopyPlant : public PlantDb {
 protected:
  // The row of `rows` (as a list read them) whose key is `key`.
  template <class Row, class Key>
  static Row listed(const std::vector<Row> &rows, const Key &key, Key Row::*field) {
    // The key is matched through a pointer to a member, so one helper serves wrenches, steps and
    // terminals.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row &r) { return r.*field == key; });
    EXPECT_NE(found, rows.end());
    // A default Row is returned when the key is missing, so the failed EXPECT_NE is reported and
    // the case still runs instead of dereferencing end().
    return found == rows.end() ? Row() : *found;
  }
  static PlacedWrench listed_wrench(int64_t id) {
    return listed(load_placed_wrenches(std::nullopt), id, &PlacedWrench::id);
  }
  static ProcessStep listed_step(int64_t id) { return listed(load_process_steps(), id, &ProcessStep::id); }
  static TerminalSettings listed_terminal() {
    return listed(load_terminal_settings(), std::string(plant_terminal_key), &TerminalSettings::key);
  }
  // Reads every result with serno 0 and keeps those with the given ids. The size check flags any
  // id the list did not show.
  static std::vector<JointResultRecord> listed_results(std::vector<int> ids) {
    std::vector<JointResultRecord> rows;
    for (const JointResultRecord &r : load_results(0, {}))
      if (std::find(ids.begin(), ids.end(), r.id) != ids.end()) rows.push_back(r);
    EXPECT_EQ(rows.size(), ids.size());
    return rows;
  }
};

TEST_F(SecondCopyPlant, AListRowsActionActsOnlyOnTheRowsTheListShowed) {
  // Reads what this copy's list shows and gives the action on its row, which says what it found.
  using Act = std::function<StoredRow()>;
  // list reads what this copy's list shows and returns the action. Any StoredRow other than
  // as_loaded counts as a refusal.
  const struct Case {
    const char *what;
    const char *other_copy;
    std::function<Act()> list;
  } cases[] = {
      {"stale results deleted", second_copy::reimports_results(),
       [] {
         // reimports_results deletes 5 and 6, and the five new results take ids 5 to 9, so the
         // listed 5 and 6 now name other rows.
         const std::vector<JointResultRecord> rows = listed_results({5, 6});
         return [rows] { return delete_listed_results(rows); };
       }},
      {"a stale result among results deleted: none goes", second_copy::reimports_results(),
       [] {
         // Results 3 and 4 are unchanged and only 6 is stale, yet none of the three may be
         // deleted.
         const std::vector<JointResultRecord> rows = listed_results({3, 4, 6});
         return [rows] { return delete_listed_results(rows); };
       }},
      {"stale placed wrench saved", second_copy::replaces_wrench_2(),
       [] {
         const PlacedWrench w = listed_wrench(2);
         return [w] { return update_placed_wrench(w, "Q87-50", 204513, CellRecord("bench", 2)); };
       }},
      {"stale placed wrench deleted", second_copy::replaces_wrench_2(),
       [] {
         const PlacedWrench w = listed_wrench(2);
         return [w] { return delete_placed_wrench(w); };
       }},
      {"stale process step saved", second_copy::replaces_step_2(),
       [] {
         const ProcessStep s = listed_step(2);
         return [s] { return update_process_step(s, "Fit doors", {1, "Wheels"}, {2, "Paint shop", std::nullopt}); };
       }},
      {"stale process step deleted", second_copy::replaces_step_2(),
       [] {
         const ProcessStep s = listed_step(2);
         return [s] { return delete_process_step(s); };
       }},
      {"a step saved with the wrench of a stale wrench row", second_copy::replaces_wrench_2(),
       [] {
         // Step 1 itself is unchanged; only the wrench it is saved with comes from wrench row 2,
         // which the other copy replaces.
         const ProcessStep s = listed_step(1);
         const PlacedWrench w = listed_wrench(2);
         return [s, w] { return update_process_step(s, "Mount wheels", {1, "Wheels"}, shown_step_wrench(w)); };
       }},
      {"a new step with the wrench of a stale wrench row", second_copy::replaces_wrench_2(),
       [] {
         const PlacedWrench w = listed_wrench(2);
         return [w] { return insert_process_step("Fit hoods", {2, "Doors"}, shown_step_wrench(w)); };
       }},
      {"terminal deleted elsewhere, then saved", second_copy::deletes_terminal(),
       [] {
         const TerminalSettings t = listed_terminal();
         return [t] { return store_listed_terminal(t, "Line 4", CellRecord("bench", 2)); };
       }},
      {"terminal registered anew, then saved", second_copy::registers_terminal_anew(),
       [] {
         // The same PC key is registered again with another name and cell choice, so the listed
         // terminal no longer matches what is stored.
         const TerminalSettings t = listed_terminal();
         return [t] { return store_listed_terminal(t, "Line 4", CellRecord("bench", 2)); };
       }},
      {"terminal registered anew, then deleted", second_copy::registers_terminal_anew(),
       [] {
         const TerminalSettings t = listed_terminal();
         return [t] { return delete_listed_terminal(t); };
       }},
  };
  for (const Case &c : cases) {
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      // The plant rows are emptied and stored again in this order (rows, terminal, results 5 and
      // 6), so each run starts from the same ids.
      sql(second_copy::plant_emptied());
      execute_statement(plant_rows);
      execute_statement(plant_terminal_rows);
      execute_statement(second_copy::plant_results());
      // The list is read before the other copy acts.
      const Act act = c.list();
      if (other_acted) sql(c.other_copy);
      const std::string before = sql(".dump");
      const StoredRow found = act();
      if (other_acted) {
        // Any finding other than as_loaded passes, but the database must stay unchanged.
        EXPECT_NE(found, StoredRow::as_loaded);
        EXPECT_EQ(sql(".dump"), before);
      } else {
        EXPECT_EQ(found, StoredRow::as_loaded);
        EXPECT_NE(sql(".dump"), before);
      }
    }
  }
}

}  // namespace
