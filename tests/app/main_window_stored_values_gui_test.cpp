// Values another program stored past what a list can show, on the real window's pages under Xvfb:
// each shows the one sign in the Database page's fastener and step lists, on the Fastener Data page
// (its groupings and its CSV export), and in the Home page's "Sequences in Database", never another
// ordinary value.

#include "app/main_window/main_corvan.h"

#include "app/DataRow.h"
#include "library_rows.h"
#include "widgets/export_requests.h"

#include <gtest/gtest.h>
#include <gtkmm/menu.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library_window_test.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

class StoredValuesShown : public LibraryWindowTest {
 protected:
  // Column `column` of every row of `tree`, sorted.
  std::vector<std::string> cells(SimpleTree *tree, unsigned column) {
    std::vector<std::string> out;
    for (const cH_RowDataBase &row : rows(tree)) out.push_back(row->column_value(column, nullptr)->text());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The list's table export through its menu into `path`; the file's bytes.
  std::string exported(SimpleTree &tree, const std::string &path) {
    // The export offers itself with a row chosen.
    user::choose_row(tree, rows(&tree).front());
    export_test::RecordedRequests save(path);
    Gtk::Menu *menu = user::open_menu(tree);
    if (!menu) {
      ADD_FAILURE() << "no menu";
      return "";
    }
    Gtk::MenuItem *item = user::menu_item(*menu, "Export to .CSV");
    if (!item) {
      ADD_FAILURE() << "no export";
      return "";
    }
    user::activate(*item);
    EXPECT_EQ(save.requests.size(), 1u);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// 1e300 N·m and 2^53 + 1 N·m fit no torque field: their fastener's target was the field's nearest
// value, -2147483.75 and +2147483.75, in both lists and the export.
TEST_F(StoredValuesShown, ATorquePastItsFieldIsTheSignInTheFastenerAndStepListsAndTheirExport) {
  sql(library_fastener_sql(1, "Huge", 25) + library_fastener_sql(2, "Odd", 25) + library_fastener_sql(3, "M8", 25) +
      "update joint_setting set torque=1e300 where id=1; update joint_setting set torque=9007199254740993 where id=2;" +
      library_sequence_sql(1, "Line", {1, 2, 3}));
  TestWindow &w = build();
  user::click(w.database_radio);
  EXPECT_EQ(cells(w.tree_fasteners, 1), (std::vector<std::string>{"Huge", "M8", "Odd"}));
  EXPECT_EQ(cells(w.tree_fasteners, 3), (std::vector<std::string>{"25.00N·m", "?N·m", "?N·m"}));
  ASSERT_EQ(rows(w.tree_sequences).size(), 1u);
  user::choose_row(*w.tree_sequences, rows(w.tree_sequences).front());
  EXPECT_EQ(cells(w.tree_sequence_steps, 3), (std::vector<std::string>{"25.00N·m", "?N·m", "?N·m"}));
  const std::string file = exported(*w.tree_fasteners, dir + "/fasteners.csv");
  EXPECT_NE(file.find("Huge"), std::string::npos) << file;
  EXPECT_EQ(file.find("2147483"), std::string::npos) << file;
  EXPECT_FALSE(gui::screenshot("database_torque_past_its_field", GTK_WIDGET(w.gobj())).empty());
}

// 10000 + (2^63 - 1) overflowed into a negative Id.
TEST_F(StoredValuesShown, AFastenerIdWhoseIdWouldLeave64BitsIsTheSignInSequencesInDatabase) {
  sql(library_fastener_sql(1, "M8", 25) + "insert into joint_setting (id,name,method,unit,torque,deleted) values "
                                          "(9223372036854775807,'Top',0,0,25,'false');");
  TestWindow &w = build();
  user::click(w.start_radio);
  EXPECT_EQ(cells(w.tree_database_sequences, 1), (std::vector<std::string>{"M8", "Top"}));
  EXPECT_EQ(cells(w.tree_database_sequences, 0), (std::vector<std::string>{"10001", "?"}));
}

// A time and a serial past 32 bits were listed, grouped and exported as a real result's
// 6.1.2026 7:00:00 and wrench 123456789; a fastener's torque of 1e300 as -2147483.75.
TEST_F(StoredValuesShown, ResultsTimeSerialAndTargetPastTheirFieldsAreTheSignInTheListGroupsAndExport) {
  sql(library_fastener_sql(1, "M8", 25) + library_fastener_sql(2, "Huge", 25) +
      "update joint_setting set torque=1e300 where id=2;"
      "insert into sequence (id,name,deleted) values (1,'Wheel','false');"
      "insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values "
      "(1,123456789,1767679200,25000,0,1,1,'false'),"
      "(2,4418424085,6062646496,25000,0,1,1,'false'),"
      "(3,123456789,1767679200,25000,0,1,2,'false');");
  TestWindow &w = build();
  user::click(w.fastener_data_radio);
  SimpleTree &list = *w.tree_results;
  ASSERT_EQ(rows(&list).size(), 3u);
  std::vector<std::string> listed;
  for (const cH_RowDataBase &row : rows(&list))
    listed.push_back(row->column_value(1, nullptr)->text() + " " + row->column_value(3, nullptr)->text() + " " +
                     row->column_value(7, nullptr)->text() + " " + row->column_value(16, nullptr)->text());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"1 123456789 25,00 6.1.2026 7:00:00 +1", "2 ? 25,00 ?",
                                              "3 123456789 ? 6.1.2026 7:00:00 +1"}));

  // Grouped by year, the odd time has a group of its own, not 2026's.
  user::click(w.show_filter_button);
  user::choose_item(*w.cumulation_combo, 5);
  user::click(w.hide_filter_button);
  std::vector<std::string> years = cells(&list, 16);
  std::sort(years.begin(), years.end());
  EXPECT_EQ(years, (std::vector<std::string>{"2026", "2026", "?"}));

  const std::string file = exported(list, dir + "/results.csv");
  EXPECT_NE(file.find(";?;"), std::string::npos) << file;
  EXPECT_EQ(file.find("4418424085"), std::string::npos) << file;
  EXPECT_EQ(file.find("2147483"), std::string::npos) << file;
  std::size_t twenty_six = 0;
  for (std::size_t at = file.find("2026"); at != std::string::npos; at = file.find("2026", at + 1)) ++twenty_six;
  EXPECT_EQ(twenty_six, 2u) << file;
  EXPECT_FALSE(gui::screenshot("fastener_data_values_past_their_fields", GTK_WIDGET(w.gobj())).empty());
}

}  // namespace
