// Every list of the main window whose buttons act on chosen rows, regrouped through its own menu as
// the user does: a leaf chosen turns its buttons on, its group row chosen alone turns them off again,
// and neither a click the toolkit queued nor the handler itself acts on the leaf chosen before.

#include "app/main_window/main_corvan.h"

#include "library_rows.h"
#include "library_window_test.h"
#include "main_window_workspace.h"
#include "wrench_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

using Handler = void (main_corvan_glade::*)();

struct GroupedList {
  const char *name;
  Gtk::RadioButton *main_corvan_glade::*page;
  // what the page needs beyond what entering it shows
  std::function<void(TestWindow &)> prepare;
  SimpleTree *main_corvan_glade::*list;
  // the data column the user groups by, and the row (in the list's own order) chosen first, which
  // shares its group row with another
  unsigned column;
  std::size_t leaf;
  std::vector<Gtk::ToolButton *main_corvan_glade::*> actions;
  std::vector<Handler> handlers;
  // what the actions would change
  std::function<std::string(TestWindow &)> state;
};

class GroupRows : public LibraryWindowTest {
 protected:
  void SetUp() override {
    LibraryWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // Two fasteners of one type; two sequences of two steps and one of one; results of two sequences.
    sql(library_fastener_sql(1, "F1", 1000) + library_fastener_sql(2, "F2", 2000) +
        library_sequence_sql(1, "Alpha", {1, 2}) + library_sequence_sql(2, "Beta", {2, 1}) +
        library_sequence_sql(3, "Gamma", {1}));
    for (int id = 1; id <= 4; ++id)
      sql("insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values (" +
          std::to_string(id) + ",4711," + std::to_string(1714723200 + 3600 * id) + ",24000,0," +
          std::to_string(id <= 2 ? 1 : 2) + ",1,'false')");
    build();
  }
};

std::string column_texts(SimpleTree &list, unsigned column) {
  std::string text;
  for (const cH_RowDataBase &row : list.getStore()->getModel().get_lines())
    text += row->column_value(column, nullptr)->text() + ";";
  return text;
}

TEST_F(GroupRows, AGroupRowChosenAloneLeavesEveryLeafActionOffAndItsHandlerIdle) {
  using W = main_corvan_glade;
  const auto count = [this](const char *table) {
    return [this, table](TestWindow &) { return sql(std::string("select count(*) from ") + table); };
  };
  const GroupedList lists[] = {
      {"wrench sequences", &W::start_radio,
       [](TestWindow &w) {
         // s1 has a shown row above and below it; the three one-step sequences share a group.
         w.machine.joint_settings = {wrench_fastener("A", 1000), wrench_fastener("B", 2000)};
         w.machine.sequences = {wrench_sequence("s0", {0}, 0), wrench_sequence("s1", {1}, 1),
                                wrench_sequence("s2", {0}, 2), wrench_sequence("s3", {0, 1}, 3)};
         w.fill_wrench_sequences();
       },
       &W::tree_wrench_sequences, 2, 1,
       {&W::wrench_up_button, &W::wrench_down_button, &W::wrench_to_database_button, &W::wrench_remove_button},
       {&W::on_move_up_clicked, &W::on_move_down_clicked, &W::on_copy_to_database_clicked,
        &W::on_remove_from_wrench_clicked},
       [this](TestWindow &w) {
         std::string names;
         for (const SequenceRecord &s : w.machine.sequences) names += s.name + " ";
         return names + sql("select count(*) from sequence");
       }},
      {"library sequences and fasteners on the Start page", &W::start_radio, {}, &W::tree_database_sequences, 2, 0,
       {&W::database_to_wrench_button}, {&W::on_add_to_wrench_clicked},
       [](TestWindow &w) { return std::to_string(w.machine.sequences.size()); }},
      {"sequences of the editor", &W::database_radio, {}, &W::tree_sequences, 2, 0,
       {&W::copy_sequence_button, &W::delete_sequence_button}, {}, count("sequence where deleted='false'")},
      {"steps of the open sequence", &W::database_radio,
       [](TestWindow &w) { user::choose_row(*w.tree_sequences, w.tree_sequences->getStore()->getModel().get_lines().at(0)); },
       &W::tree_sequence_steps, 2, 0, {&W::step_up_button, &W::step_down_button, &W::remove_step_button},
       {&W::on_step_up_clicked, &W::on_step_down_clicked, &W::on_remove_step_clicked},
       [](TestWindow &w) { return column_texts(*w.tree_sequence_steps, 1); }},
      {"fasteners", &W::database_radio, {}, &W::tree_fasteners, 2, 0,
       {&W::copy_fastener_button, &W::edit_fastener_button, &W::delete_fastener_button},
       {&W::on_copy_fastener_clicked, &W::on_edit_fastener_clicked, &W::on_delete_fastener_clicked,
        &W::on_add_step_clicked},
       count("joint_setting where deleted='false'")},
      {"results", &W::fastener_data_radio, {}, &W::tree_results, 5, 0, {&W::delete_results_button},
       {&W::on_delete_results_clicked}, count("joint_data")},
      // Without a wrench the messages read are all active and acknowledged: one status for all.
      {"messages", &W::messages_radio, [](TestWindow &w) { w.show_device_messages(); }, &W::tree_messages, 2, 0,
       {&W::delete_message_button}, {&W::on_delete_message_clicked},
       [](TestWindow &w) { return column_texts(*w.tree_messages, 2); }},
  };
  TestWindow &w = *window;
  for (const GroupedList &l : lists) {
    SCOPED_TRACE(l.name);
    user::click(w.*l.page);
    if (l.prepare) l.prepare(w);
    SimpleTree &list = *(w.*l.list);
    user::click_title(list, l.column);
    user::choose_from_menu(list, {"Apply new order"});
    const std::vector<cH_RowDataBase> rows = list.getStore()->getModel().get_lines();
    ASSERT_LT(l.leaf, rows.size());
    const cH_RowDataBase leaf = rows[l.leaf];
    ASSERT_GE(list.getStore()->path_of_row(leaf).size(), 2u) << "the row shares a group row";

    user::choose_row(list, leaf);
    for (Gtk::ToolButton *W::*action : l.actions)
      EXPECT_TRUE((w.*action)->is_sensitive()) << (w.*action)->get_tooltip_text() << " with the row chosen";
    user::choose_group_of(list, leaf);
    EXPECT_EQ(list.selected_leaf_count(), 0);
    if (l.list == &W::tree_wrench_sequences) {
      EXPECT_FALSE(gui::screenshot("home_wrench_group_row_chosen", GTK_WIDGET(w.gobj())).empty());
    }

    const std::string before = l.state(w);
    for (Gtk::ToolButton *W::*action : l.actions) {
      EXPECT_FALSE((w.*action)->is_sensitive()) << (w.*action)->get_tooltip_text() << " with the group row chosen";
      user::queued_click(*(w.*action));
    }
    for (Handler handler : l.handlers) (static_cast<W &>(w).*handler)();
    gui::settle();
    EXPECT_EQ(l.state(w), before);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    boxes.clear();
  }
  EXPECT_EQ(gui::complaints(), std::vector<std::string>{});
}

}  // namespace
