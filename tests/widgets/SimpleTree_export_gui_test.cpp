// The table export of a real grouping list: the commands with the save dialog's place taken by a
// recorder, the CSV file byte for byte as the view shows the rows, and the failures, one of them
// chosen from the list's own menu.

#include "widgets/SimpleTree.h"
#include "widgets/WinFileReq.h"

#include "cell_values.h"
#include "export_gui_test.h"
#include "export_requests.h"
#include "export_targets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <gtkmm/messagedialog.h>

#include <cstdlib>
#include <sys/stat.h>

#include "user_input.h"

using cell_values::fixed;
using export_test::Boxes;
using export_test::Home;
using export_test::RecordedRequests;
using export_test::exists;
using export_test::read_file;
using export_test::row;
using export_test::same_bytes;
using testing::IsEmpty;
using tree_view_test::ShownTree;

namespace {

// The results list's properties as far as the export reads them.
class NamedList : public SimpleTreeModel_Properties {
 public:
  unsigned Columns() const override { return 2; }
  Glib::ustring ColumnTitle(unsigned column) const override { return column ? "B" : "A"; }
  std::string SettingsName() const override { return "fastener_data_list"; }
};

class SimpleTreeExport : public export_test::ExportGuiTest {
 protected:
  // x{a b} y{1 2}, grouped by A, A the ranking column; y open; one row selected in a list of
  // multiple selection.
  void part_example(ShownTree &t) {
    t.view.set_column_titles({"A", "B"});
    t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
    t.store().set_ranking_column(0, false);
    t.refill({row({"x", "a"}), row({"x", "b"}), row({"y", "1"}), row({"y", "2"})});
    t.view.expand_row(Gtk::TreePath("1"), false);
    t.view.get_selection()->select(Gtk::TreePath("0"));
  }

  // The file write_csv makes, compared with cmp; its bytes in the failure message.
  ::testing::AssertionResult exports(ShownTree &t, const std::string &expected, const std::string &name = "t.csv") {
    const std::string path = dir.file(name);
    t.view.write_csv(path);
    if (same_bytes(path, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the file holds \"" << read_file(path) << "\"";
  }
};

}  // namespace

TEST_F(SimpleTreeExport, CommandsAskOnlyWithOneSelectedRow) {
  ShownTree t(2);
  t.refill({row({"x", "a"}), row({"x", "b"}), row({"y", "1"})});
  RecordedRequests dialog;
  Home home("/home/u");

  t.view.export_csv();
  EXPECT_TRUE(dialog.requests.empty()) << "nothing selected";

  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t.view.get_selection()->select(Gtk::TreePath("0"));
  t.view.get_selection()->select(Gtk::TreePath("1"));
  t.view.export_csv();
  EXPECT_TRUE(dialog.requests.empty()) << "two rows selected";

  t.view.get_selection()->unselect(Gtk::TreePath("0"));
  t.view.export_csv();
  ASSERT_EQ(dialog.requests.size(), 1u);
  export_test::expect_save_request(dialog.requests[0], "/home/u/Table.csv",
                                   std::string("CSV files (*.csv)\0*.csv\0\0\0", 26), "csv", &t.window);
}

TEST_F(SimpleTreeExport, ProposedNameFromTheListsSettingsNameAndHome) {
  ShownTree t(2);
  t.store().use_properties(new NamedList(), true);
  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t.refill({row({"x", "a"})});
  t.view.get_selection()->select(Gtk::TreePath("0"));
  RecordedRequests dialog;
  struct Case {
    const char *home, *name;
  } cases[] = {{"/home/u", "/home/u/fastener_data_list.csv"},
               {nullptr, "fastener_data_list.csv"},
               {"", "/fastener_data_list.csv"}};
  for (const Case &c : cases) {
    Home home(c.home);
    t.view.export_csv();
    ASSERT_FALSE(dialog.requests.empty());
    EXPECT_EQ(dialog.requests.back().default_name, c.name);
  }

  ShownTree plain(2);
  plain.refill({row({"x", "a"})});
  plain.view.get_selection()->select(Gtk::TreePath("0"));
  Home unset(nullptr);
  plain.view.export_csv();
  EXPECT_EQ(dialog.requests.back().default_name, "Table.csv");
  EXPECT_EQ(dialog.requests.size(), 4u);
}

TEST_F(SimpleTreeExport, TheChosenFileIsWrittenBeforeTheCommandReturns) {
  ShownTree t(2);
  part_example(t);
  const std::string path = dir.file("Übersicht.csv");
  RecordedRequests dialog(path);
  t.view.export_csv();
  EXPECT_TRUE(same_bytes(path, "A\u21d3;B\r\nx;\r\ny;1\r\ny;2\r\n"));
  EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(SimpleTreeExport, CsvMirrorsTheRowsAsShown) {
  ShownTree t(2);
  part_example(t);
  EXPECT_TRUE(exports(t, "A\u21d3;B\r\nx;\r\ny;1\r\ny;2\r\n"));

  // Folding and unfolding change the next file, not the list.
  t.view.collapse_row(Gtk::TreePath("1"));
  t.view.expand_row(Gtk::TreePath("0"), false);
  EXPECT_TRUE(exports(t, "A\u21d3;B\r\nx;a\r\nx;b\r\ny;\r\n"));
  t.store().set_ranking_column(0, true);
  EXPECT_TRUE(exports(t, "A\u21d1;B\r\ny;\r\nx;\r\n"));

  // An open node of three leaves, and a closed node whose rows differ from position 2 on.
  ShownTree five(5);
  five.view.set_column_titles({"SN", "Joint", "Torque", "Angle", "Time"});
  five.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  five.refill({row({"SN 4711", "M8", "10", "30", "8:00"}), row({"SN 4711", "M8", "11", "31", "8:01"}),
               row({"SN 4711", "M8", "12", "32", "8:02"}), row({"SN 5150", "M10", "20", "40", "9:00"}),
               row({"SN 5150", "M10", "21", "41", "9:01"})});
  five.view.expand_row(Gtk::TreePath("0"), false);
  five.view.get_selection()->select(Gtk::TreePath("1"));
  EXPECT_TRUE(exports(five,
                      "SN;Joint;Torque;Angle;Time\r\n"
                      "SN 4711;M8;10;30;8:00\r\nSN 4711;M8;11;31;8:01\r\nSN 4711;M8;12;32;8:02\r\n"
                      "SN 5150;M10;;;\r\n"));
}

TEST_F(SimpleTreeExport, SingleSelectionExportsTheRowsBelowTheSelectedRow) {
  ShownTree t(3);
  t.view.set_column_titles({"S", "J", "T"});
  // s{p{1 2} q3} t4: the selected node s stays closed, and so does its child p.
  t.refill({row({"s", "p", "1"}), row({"s", "p", "2"}), row({"s", "q", "3"}), row({"t", "p", "4"})});
  t.view.get_selection()->select(Gtk::TreePath("0"));
  EXPECT_TRUE(exports(t, "S;J;T\r\ns;p;\r\ns;q;3\r\n"));

  t.view.expand_row(Gtk::TreePath("0"), false);
  t.view.get_selection()->select(Gtk::TreePath("0:1"));
  EXPECT_TRUE(exports(t, "S;J;T\r\n")) << "a selected leaf";

  t.view.get_selection()->unselect_all();
  EXPECT_TRUE(exports(t, "S;J;T\r\n")) << "nothing selected";

  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t.view.get_selection()->select(Gtk::TreePath("0:1"));
  EXPECT_TRUE(exports(t, "S;J;T\r\ns;p;\r\ns;q;3\r\nt;p;4\r\n")) << "multiple selection: the whole tree";
}

TEST_F(SimpleTreeExport, CsvFollowsTheShownColumns) {
  ShownTree t(3);
  t.view.set_column_titles({"A", "B", "C"});
  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t.refill({row({"a1", "b1", "c1"}), row({"a2", "b2", "c2"})});
  t.view.get_selection()->select(Gtk::TreePath("0"));

  t.store().visible_columns[1] = false;
  t.store().on_visibility_changed(t.store().visible_columns.begin() + 1);
  t.view.get_selection()->select(Gtk::TreePath("0"));
  EXPECT_TRUE(exports(t, "A;C\r\na1;c1\r\na2;c2\r\n"));

  t.store().apply_sequence({2, 0, 1});
  EXPECT_TRUE(exports(t, "C;A;B\r\nc1;a1;b1\r\nc2;a2;b2\r\n"));

  t.store().apply_sequence({});
  EXPECT_TRUE(exports(t, "\r\n")) << "no shown column: nothing is placed, only the header's line";
}

// Texts as they are, but a field that holds the separator or a quote goes in quotes.
TEST_F(SimpleTreeExport, CellsAndTitlesAsTheyAreQuotedWhereTheyWouldBreakTheRow) {
  ShownTree t(3);
  t.view.set_column_titles({"Target\nTorque", "Note", "Angle"});
  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t.refill({row({fixed<2>(1234), "a;b", "Übersicht \u00b0"}), row({fixed<2>(-5), "\"q\"", ""})});
  t.view.get_selection()->select(Gtk::TreePath("0"));
  const std::string expected = "TargetTorque;Note;Angle\r\n-0,05;\"\"\"q\"\"\";\r\n12,34;\"a;b\";Übersicht \u00b0\r\n";

  // An existing file is replaced, a non-ASCII name created as it is.
  export_test::write_file(dir.file("Отчёт.csv"), std::string(500, 'o'));
  EXPECT_TRUE(exports(t, expected, "Отчёт.csv"));
  const std::string bytes = read_file(dir.file("Отчёт.csv"));
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(SimpleTreeExport, AFolderThatDoesNotExistIsBoxedAndNoFileMade) {
  ShownTree t(2);
  part_example(t);
  const std::string path = dir.file("missing/t.csv");
  t.view.write_csv(path);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].type, dialog_error);
  EXPECT_TRUE(boxes.seen[0].with_parent);
  EXPECT_EQ(boxes.seen[0].text, "The table could not be written to " + path + ":\nNo such file or directory");
  EXPECT_FALSE(exists(path));
  EXPECT_FALSE(exists(dir.file("missing")));
}

// A file-size limit stops the write half way: the box, and no partial file.
TEST_F(SimpleTreeExport, AWriteFailureIsBoxedAndLeavesNoFile) {
  ShownTree t(2);
  t.view.set_column_titles({"A", "B"});
  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  std::vector<cH_RowDataBase> rows;
  for (int i = 0; i < 2000; ++i) rows.push_back(row({cH_EntryValueBase(i), "a longer text to fill the file"}));
  t.refill(rows);
  t.view.get_selection()->select(Gtk::TreePath("0"));
  const std::string path = dir.file("t.csv");

  const std::string outcome = export_test::in_child_with_file_limit(10000, [&] {
    Boxes boxes;
    t.view.write_csv(path);
    return (boxes.seen.size() == 1 ? boxes.seen[0].text : "boxes: " + std::to_string(boxes.seen.size())) +
           (exists(path) ? " (the partial file was left)" : "");
  });
  EXPECT_EQ(outcome, "The table could not be written to " + path + ":\nFile too large");
  EXPECT_FALSE(exists(path));
}

// Both exports chosen from the list's menu onto a FIFO nobody reads: the box comes at once, and the
// window lives on; the FIFO stays as it was.
TEST_F(SimpleTreeExport, AFifoChosenFromTheMenuIsRefusedAtOnce) {
  ShownTree t(2);
  part_example(t);
  const std::string fifo = dir.file("nobody reads");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  RecordedRequests dialog(fifo);
  const std::string text = "The table could not be written to " + fifo + ":\nNot a regular file";
  for (const char *command : {"Export to .CSV", "Export to .XLS"}) {
    SCOPED_TRACE(command);
    boxes.seen.clear();
    Gtk::Menu *menu = user::open_menu(t.view);
    Gtk::MenuItem *item = menu ? user::menu_item(*menu, command) : nullptr;
    ASSERT_TRUE(item);
    {
      HangGuard guard;
      user::activate(*item);
      EXPECT_FALSE(guard.fired()) << "the window hung";
    }
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].type, dialog_error);
    EXPECT_TRUE(boxes.seen[0].with_parent);
    EXPECT_EQ(boxes.seen[0].text, text);
    EXPECT_EQ(export_test::kind_of(fifo), "FIFO");
  }
  EXPECT_EQ(dialog.requests.size(), 2u);

  Gtk::MessageDialog box(t.window, text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
  box.show();
  EXPECT_TRUE(gui::wait_until([&] { return box.is_mapped(); }, 5000));
  EXPECT_FALSE(gui::screenshot("export_to_fifo_refused").empty());
  box.hide();
}
