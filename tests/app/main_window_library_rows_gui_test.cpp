// The library's lists on the real window under Xvfb against rows that others left: a row another copy
// of the program replaced since the list was filled (the sqlite3 tool stands in for it) is neither
// opened nor put into the wrench; rows with NULL columns, as other programs of the line write them,
// are chosen, saved, renamed and deleted like any other.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "app/JointSettingsRow.h"
#include "app/SequenceRows.h"
#include "app/joints_edit.h"
#include "datastore/second_copy_rows.h"
#include "library_window_test.h"
#include "main_window_workspace.h"

#include <gtest/gtest.h>
#include <gtkmm/toolbar.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

using user::click;

const std::string changed_elsewhere =
    "This entry has been changed or deleted elsewhere meanwhile: nothing was done.\nThe list now shows what is stored.";

class LibraryRows : public LibraryWindowTest {
 protected:
  // What building the window complained of is not these tests' concern.
  TestWindow &build() {
    LibraryWindowTest::build();
    gui::complaints().clear();
    return *window;
  }
  // The row of a sequence list that shows entry `id` (a fastener's as a fastener row).
  cH_RowDataBase row_of(SimpleTree *tree, int id, bool fastener = false) {
    for (const cH_RowDataBase &row : rows(tree)) {
      const auto &r = static_cast<const SequenceListRow &>(*row);
      if (r.id() == id && r.is_fastener() == fastener) return row;
    }
    ADD_FAILURE() << "no row " << id;
    return cH_RowDataBase();
  }
  // A list's rows as "id:name/steps".
  static std::string listed(SimpleTree *tree) {
    std::string out;
    for (const cH_RowDataBase &row : rows(tree)) {
      const auto &r = static_cast<const SequenceListRow &>(*row);
      out += (out.empty() ? "" : " ") + std::to_string(r.id()) + ":" + r.listed().name + "/" +
             std::to_string(r.listed().steps.size());
    }
    return out;
  }
  std::string wrench_names() {
    std::string out;
    for (const SequenceRecord &s : window->machine.sequences) out += (out.empty() ? "" : " ") + s.name;
    return out;
  }
  std::string step_names() {
    std::string out;
    bool first = true;
    for (const cH_RowDataBase &row : rows(window->tree_sequence_steps)) {
      out += (first ? "" : " ") + static_cast<const SequenceRow &>(*row).fastener().name;
      first = false;
    }
    return out;
  }
};

// Another copy deleted the row this window lists and stored a new one, which took the freed id. The
// editor opens nothing and the wrench gets nothing of it; the box says why, and the list shows what is
// stored now. With nothing done by the other copy the same action goes through.
TEST_F(LibraryRows, AStaleRowIsNeitherOpenedNorPutIntoTheWrench) {
  enum class Action { open_in_editor, add_to_wrench };
  const struct Case {
    const char *what;
    Action action;
    int id;
    bool fastener;
    const char *other_copy;
    const char *opened;  // the editor's name, or the wrench's list, after the action went through
    const char *listed_after;  // the list's rows after the other copy acted
  } cases[] = {
      {"a sequence opened", Action::open_in_editor, 2, false, second_copy::replaces_wheel_hub(), "Wheel hub",
       "1:Base/2 2:Axle B/3"},
      {"a sequence put into the wrench", Action::add_to_wrench, 2, false, second_copy::replaces_wheel_hub(),
       "Wheel hub", "1:Base/2 2:Axle B/3 1:M8/1 2:M10/1"},
      {"a sequence whose step's fastener was replaced, put into the wrench", Action::add_to_wrench, 1, false,
       second_copy::replaces_m10(), "Base", "1:Base/1 2:Wheel hub/2 1:M8/1 2:M16 B/1"},
      {"a fastener put into the wrench", Action::add_to_wrench, 2, true, second_copy::replaces_m10(),
       "\xE2\x8F\xA3M10", "1:Base/1 2:Wheel hub/2 1:M8/1 2:M16 B/1"},
  };
  for (const Case &c : cases) {
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      sql(second_copy::library());
      TestWindow &w = build();
      SimpleTree *list = w.tree_database_sequences;
      if (c.action == Action::open_in_editor) {
        click(w.database_radio);
        list = w.tree_sequences;
      }
      const cH_RowDataBase row = row_of(list, c.id, c.fastener);
      if (other_acted) sql(c.other_copy);
      const std::string before = sql(".dump");
      user::choose_row(*list, row);
      if (c.action == Action::add_to_wrench) click(w.database_to_wrench_button);
      EXPECT_EQ(sql(".dump"), before) << "nothing of the database changes";
      if (!other_acted) {
        EXPECT_TRUE(boxes.empty());
        if (c.action == Action::open_in_editor) {
          EXPECT_EQ(w.current_sequence_id, c.id);
          EXPECT_EQ(w.sequence_name_entry->get_text(), c.opened);
          EXPECT_EQ(step_names(), "M8 M8");
        } else {
          EXPECT_EQ(wrench_names(), c.opened);
        }
        continue;
      }
      EXPECT_EQ(boxes, std::vector<std::string>{changed_elsewhere});
      EXPECT_EQ(listed(list), c.listed_after) << "the list was filled again";
      if (c.action == Action::open_in_editor) {
        EXPECT_EQ(w.current_sequence_id, -1) << "nothing open";
        EXPECT_EQ(w.sequence_name_entry->get_text(), "");
        EXPECT_TRUE(rows(w.tree_sequence_steps).empty());
      } else {
        EXPECT_EQ(wrench_names(), "") << "nothing of it in the wrench's lists";
        EXPECT_TRUE(w.machine.joint_settings.empty());
      }
      screenshot_with_box(std::string(c.action == Action::open_in_editor ? "database" : "home") + "_stale_" +
                              (c.fastener ? "fastener_" : "sequence_") + std::to_string(c.id) + "_changed_elsewhere",
                          w, changed_elsewhere);
    }
  }
}

// Sequences as other programs of the line leave them: a NULL name, a name in Windows-1252, steps of a
// fastener named NULL. Each opens with its steps, a save of other changes keeps the stored name as it
// is, a rename stores the new name and a delete removes the sequence; no box.
TEST_F(LibraryRows, ASequenceOfOddRowsIsChosenSavedRenamedAndDeleted) {
  enum class Action { save_steps, rename, remove };
  const struct Row {
    const char *other_program;  // SQL
    const char *shown;
    const char *steps;
  } odd_rows[] = {
      {"update sequence set name=NULL where id=2", "", "M8 M8"},
      {"update sequence set name=cast(X'5A656C6C6520332080E4' as text) where id=2", "Zelle 3 ??", "M8 M8"},
      {"update joint_setting set name=NULL where id=1", "Wheel hub", " "},
  };
  for (const Row &odd : odd_rows) {
    for (const Action action : {Action::save_steps, Action::rename, Action::remove}) {
      SCOPED_TRACE(std::string(odd.other_program) + " " + std::to_string(int(action)));
      sql(second_copy::library());
      sql(odd.other_program);
      const std::string stored = sql("select quote(name) from sequence where id=2");
      TestWindow &w = build();
      click(w.database_radio);
      user::choose_row(*w.tree_sequences, row_of(w.tree_sequences, 2));
      ASSERT_EQ(w.current_sequence_id, 2);
      EXPECT_EQ(std::string(w.sequence_name_entry->get_text()), odd.shown);
      EXPECT_EQ(step_names(), odd.steps);
      switch (action) {
        case Action::save_steps:
          user::choose_row(*w.tree_sequence_steps, rows(w.tree_sequence_steps).back());
          click(w.remove_step_button);
          click(w.save_steps_button);
          EXPECT_EQ(sql("select quote(name) from sequence where id=2"), stored) << "the name as it was";
          EXPECT_EQ(sql("select group_concat(joint) from sequence_joints where sequence=2"), "1");
          break;
        case Action::rename:
          user::replace_text(*w.sequence_name_entry, "Named");
          user::press_enter(*w.sequence_name_entry);
          EXPECT_EQ(sql("select name from sequence where id=2"), "Named");
          break;
        case Action::remove:
          click(w.delete_sequence_button);
          EXPECT_EQ(sql("select count(*) from sequence where id=2"), "0");
          EXPECT_EQ(sql("select count(*) from sequence_joints where sequence=2"), "0");
          break;
      }
      boxes.erase(std::remove(boxes.begin(), boxes.end(), "Do you really want to delete the sequence ?"), boxes.end());
      EXPECT_TRUE(boxes.empty()) << boxes.front();
      EXPECT_EQ(gui::complaints(), std::vector<std::string>()) << "what is shown is UTF-8";
    }
  }
}

// Several library rows put into the wrench at once, one of them ("Crank", chosen among the others) replaced
// under its id, renamed or deleted by the other copy: none goes in, and the box says so; untouched,
// all three go in.
TEST_F(LibraryRows, RowsPutIntoTheWrenchTogetherGoInAllOrNone) {
  const std::pair<const char *, const char *> others[] = {{"replaced under its id", second_copy::replaces_crank()},
                                                          {"changed", second_copy::renames_crank()},
                                                          {"deleted", second_copy::deletes_crank()},
                                                          {"untouched", nullptr}};
  for (const auto &other : others) {
    SCOPED_TRACE(other.first);
    sql(std::string(second_copy::library()) + ";" + second_copy::library_crank());
    TestWindow &w = build();
    SimpleTree *list = w.tree_database_sequences;
    const cH_RowDataBase chosen[] = {row_of(list, 1), row_of(list, 3), row_of(list, 2)};
    if (other.second) sql(other.second);
    const std::string before = sql(".dump");
    user::choose_row(*list, chosen[0]);
    for (int i : {1, 2}) user::choose_row(*list, chosen[i], true);
    click(w.database_to_wrench_button);
    EXPECT_EQ(sql(".dump"), before) << "nothing of the database changes";
    if (!other.second) {
      EXPECT_TRUE(boxes.empty());
      std::vector<std::string> names;
      for (const SequenceRecord &s : w.machine.sequences) names.push_back(s.name);
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"Base", "Crank", "Wheel hub"}));
      continue;
    }
    EXPECT_EQ(boxes, std::vector<std::string>{changed_elsewhere});
    EXPECT_EQ(wrench_names(), "") << "none of them in the wrench's lists";
    EXPECT_TRUE(w.machine.joint_settings.empty());
    EXPECT_EQ(list->selected_leaf_count(), 0) << "the list was filled again";
    if (other.second == second_copy::replaces_crank())
      screenshot_with_box("home_rows_one_changed_elsewhere", w, changed_elsewhere);
  }
}

}  // namespace
