// Two copies of the program on one database: this one loaded a sequence or a fastener into its
// editor or list; the other (the sqlite3 tool here) deleted it and created a new row, which took the
// freed id. A save or delete by this copy writes nothing then, and the other copy's rows stay byte
// for byte; with nothing done by the other copy the same save or delete goes through.

#include "datastore/joint_setting_store.h"
#include "datastore/sequence_store.h"

#include "datastore/second_copy_rows.h"
#include "datastore/store_test_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class SecondCopy : public StoreTestDb {};

TEST_F(SecondCopy, ASaveOrDeleteActsOnlyOnTheRowItsWindowLoaded) {
  // Loads what this copy's window shows and gives its save or delete, which says whether it wrote.
  using Write = std::function<bool()>;
  const struct Case {
    const char *what;
    const char *other_copy;
    std::function<Write()> open;
  } cases[] = {
      {"stale sequence renamed", second_copy::replaces_wheel_hub(),
       [] {
         const ShownSequence hub = load_shown_sequence(2);
         return [hub] {
           const SavedSequence saved = save_sequence_steps(hub, "Wheel hub 2", hub.steps);
           return saved.id == 2 && saved.sequence == StoredRow::as_loaded && !saved.step_changed;
         };
       }},
      {"sequence whose step's fastener id was given again", second_copy::replaces_m10(),
       [] {
         const ShownSequence base = load_shown_sequence(1);
         return [base] { return save_sequence_steps(base, "Base 2", base.steps).id == 1; };
       }},
      {"the same, the other copy leaving the step rows", second_copy::replaces_m10_keeping_steps(),
       [] {
         const ShownSequence base = load_shown_sequence(1);
         return [base] {
           const SavedSequence saved = save_sequence_steps(base, "Base 2", base.steps);
           return saved.id == 1 && saved.sequence == StoredRow::as_loaded;
         };
       }},
      {"copy with a step of a stale fastener list", second_copy::replaces_m10(),
       [] {
         const JointSettingRecord listed = load_joint_setting(2);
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
         return [hub] { return delete_sequence(hub).sequence == StoredRow::as_loaded; };
       }},
      {"stale fastener deleted", second_copy::replaces_m10(),
       [] {
         const JointSettingRecord listed = load_joint_setting(2);
         return [listed] { return delete_joint_setting(listed).row == StoredRow::as_loaded; };
       }},
  };
  for (const Case &c : cases) {
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      execute_statement(second_copy::library());
      const Write write = c.open();
      if (other_acted) sql(c.other_copy);
      const std::string before = sql(".dump");
      const bool written = write();
      if (other_acted) {
        EXPECT_FALSE(written);
        EXPECT_EQ(sql(".dump"), before);
      } else {
        EXPECT_TRUE(written);
        EXPECT_NE(sql(".dump"), before);
      }
    }
  }
}

}  // namespace
