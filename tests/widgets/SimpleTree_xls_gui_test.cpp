// The XLS export of a real grouping list: the command with the save dialog's place taken by a
// recorder, every line of the cell rule in the written workbook (read by xlrd and by a record
// walker) with its words on standard output, the limits of a sheet, and failed saves.

#include "widgets/SimpleTree.h"

#include "Misc/repeat_log.h"

#include "cell_values.h"
#include "export_gui_test.h"
#include "export_requests.h"
#include "xls_oracles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>

using cell_values::fixed;
using cell_values::int_string;
using cell_values::local;
using cell_values::stamp;
using export_test::Boxes;
using export_test::Home;
using export_test::RecordedRequests;
using export_test::exists;
using export_test::read_file;
using export_test::row;
using testing::HasSubstr;
using tree_view_test::ShownTree;

namespace {

// A list with titles of its own and the results list's settings name.
class ResultsLikeList : public SimpleTreeModel_Properties {
 public:
  // The titles are kept as given, empty ones included, and the column count comes from them alone.
  explicit ResultsLikeList(std::vector<std::string> t) : titles(std::move(t)) {}
  unsigned Columns() const override { return unsigned(titles.size()); }
  // at() throws std::out_of_range for a column past the last title, rather than reading beyond the
  // vector.
  Glib::ustring ColumnTitle(unsigned column) const override { return titles.at(column); }
  // The tests expect this name twice: in the suggested file name /home/u/fastener_data_list.xls
  // and as the sheet's name.
  std::string SettingsName() const override { return "fastener_data_list"; }
  std::vector<std::string> titles;
};

// Standard output into a string while it lives, the program's logs as in a fresh process; what
// they counted is told when the text is taken.
class CapturedStdout {
 public:
  CapturedStdout() {
    // Forgetting what the repeat logs have already seen makes a line told in an earlier test be
    // told in full again here, so the expected output does not depend on the order of the tests.
    repeat_forget_all(program_budget());
    testing::internal::CaptureStdout();
  }
  // Ending the capture on destruction gives standard output back even when a test never asks for
  // the text, so the next CapturedStdout can start a capture of its own.
  ~CapturedStdout() { text(); }
  const std::string &text() {
    if (capturing) {
      // The repeat logs are flushed before the capture stops, so their counted summaries, such as
      // "17 more times", land in the captured text and not on the real standard output.
      repeat_flush_all(program_budget());
      captured = testing::internal::GetCapturedStdout();
      // Later calls, the destructor's among them, only return the stored text.
      capturing = false;
    }
    return captured;
  }

 private:
  std::string captured;
  bool capturing = true;
};

// `count` one-column lines, numbered from 0.
std::vector<cH_RowDataBase> numbered_rows(int count) {
  std::vector<cH_RowDataBase> rows;
  rows.reserve(size_t(count));
  // Each row holds int_string(i), so 65535 rows carry 0 to 65534 and the sheet gets as many number
  // cells, as the limit test expects.
  for (int i = 0; i < count; ++i) rows.push_back(row({int_string(i)}));
  return rows;
}

// The tests write their files under the fixture's dir and read the message boxes shown from its
// boxes.
class SimpleTreeXls : public export_test::ExportGuiTest {
 protected:
  // Every line of the cell rule, one per list row; Name is the ranking column, the third column
  // has no title. The whole list goes out (multiple selection, one row selected).
  void results_list(ShownTree &t) {
    // The empty third title gives no header cell: the expected workbook has no r0 c2, while that
    // column's data cells are still written.
    t.store().use_properties(new ResultsLikeList({"ID", "Name", "", "Torque", "Value", "Time", "Time 2"}), true);
    // Ranking by column 1 marks its title, which reaches the workbook as 'Name⇓'.
    t.store().set_ranking_column(1, false);
    t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
    // A default handle is a cell with no value; such cells are left out of the sheet, so r3 c2 and
    // r3 c3 are absent from the expected cells.
    const cH_EntryValueBase empty;
    // local takes day, month, year, hour, minute, second: local(5, 4, 2013, 8, 3, 9) reads back as
    // (2013, 4, 5, 8, 3, 9). 536870911 and -536870912 are the ends of the RK integer range and the
    // two next to them lie just outside it; the stamp of Zeitpunkt_new() in r2 c5 writes no cell.
    t.refill({
        row({int_string(1), "r1", "Grad\u00b0 \u00e4", fixed<2>(1234), int_string(536870911),
             stamp(local(1, 1, 2010, 12, 0, 0)), stamp(local(5, 4, 2013, 8, 3, 9))}),
        row({int_string(2), "r2", "\U0001F600", fixed<1>(123), int_string(-536870912), stamp(Zeitpunkt_new()),
             "right of no time"}),
        row({int_string(3), "r3", empty, empty, int_string(536870912), stamp(local(1, 1, 2010, 12, 0, 0)),
             stamp(local(1, 1, 2010, 12, 0, 0))}),
        row({int_string(4), "r4", "", fixed<2>(-5), int_string(-536870913), empty, empty}),
        row({int_string(5), "r5", empty, empty, int_string("007")}),
        row({int_string(6), "r6", empty, empty, int_string("-1")}),
        row({int_string(7), "r7", empty, empty, int_string("-2")}),
    });
    // With one row selected in multiple-selection mode all seven rows still go out, as the eight
    // expected sheet rows show.
    t.view.get_selection()->select(Gtk::TreePath("3"));
  }
};

}  // namespace

TEST_F(SimpleTreeXls, CommandAsksForAnXlsFileAndWritesItBeforeReturning) {
  // Seven columns, one for each title of ResultsLikeList.
  ShownTree t(7);
  results_list(t);
  gui::screenshot("xls_export_list", GTK_WIDGET(t.window.gobj()));
  const std::string path = dir.file("Отчёты/ergebnisse.xls");
  // The folder must exist first, or the save would fail and leave no file to read.
  ASSERT_EQ(mkdir(dir.file("Отчёты").c_str(), 0755), 0);
  // The recorder takes the save dialog's place, answers with path and keeps each request it gets.
  RecordedRequests dialog(path);
  // The suggested file name starts in this home folder, giving /home/u/fastener_data_list.xls
  // below.
  Home home("/home/u");
  {
    CapturedStdout out;
    // The capture's scope ends before the checks, so gtest's failure messages, printed to standard
    // output, are not swallowed.
    t.view.export_xls();
  }
  ASSERT_EQ(dialog.requests.size(), 1u);
  // The length 29 is given because the filter holds NUL bytes: "Excel tables (*.xls)" is 20
  // characters, its NUL makes 21, "*.xls" 26 and the three closing NULs 29; a plain literal would
  // stop at the first NUL.
  export_test::expect_save_request(dialog.requests[0], "/home/u/fastener_data_list.xls",
                                   std::string("Excel tables (*.xls)\0*.xls\0\0\0", 29), "xls", &t.window);
  // Only the first eight bytes are compared, enough to show a workbook was written at the path
  // with the Cyrillic folder name unchanged.
  EXPECT_EQ(read_file(path).substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") << "a Cyrillic folder, as named";
  EXPECT_TRUE(boxes.seen.empty());

  // No row selected: no dialog, no file.
  t.view.get_selection()->unselect_all();
  // With no row selected the command asks nothing, so the request count stays at one.
  t.view.export_xls();
  EXPECT_EQ(dialog.requests.size(), 1u);
}

TEST_F(SimpleTreeXls, EveryLineOfTheCellRuleInTheWorkbook) {
  ShownTree t(7);
  results_list(t);
  const std::string path = dir.file("报告/results.xls");
  ASSERT_EQ(mkdir(dir.file("报告").c_str(), 0755), 0);
  CapturedStdout out;
  // write_xls skips the dialog and writes to the given path at once.
  t.view.write_xls(path);
  // A word for each number cell (18), one kind of line on standard output: the first told, the
  // others counted (the words themselves: XlsCellValue's table).
  EXPECT_TRUE(std::regex_match(out.text(), std::regex("int 1\nxls word \\(17 more times in (under 1|1) s\\)\n")))
      << out.text();
  EXPECT_TRUE(boxes.seen.empty());
  // The counts follow from the rows: 8 sheet rows are the title row and 7 list rows, and the 19
  // text cells are 6 titles plus 13 texts in the rows, the empty string of r4 c2 not among them.
  EXPECT_EQ(xls_oracle::xlrd_cells(path),
            "sheets ['fastener_data_list'], datemode 0, fonts 4, xfs 21\n"
            "XF2 font 'Arial' 200 weight 700\n"
            "XF4 format 'm/d/yy h:mm'\n"
            "rows 8, columns 7, date 4, number 14, text 19\n"
            "r0 c0 text xf=2 'ID'\n"
            "r0 c1 text xf=2 'Name⇓'\n"
            "r0 c3 text xf=2 'Torque'\n"
            "r0 c4 text xf=2 'Value'\n"
            "r0 c5 text xf=2 'Time'\n"
            "r0 c6 text xf=2 'Time 2'\n"
            "r1 c0 number xf=0 1.0\n"
            "r1 c1 text xf=0 'r1'\n"
            "r1 c2 text xf=0 'Grad° ä'\n"
            "r1 c3 number xf=0 12.340000000000002\n"
            "r1 c4 number xf=0 536870911.0\n"
            "r1 c5 date xf=4 40179.5 (2010, 1, 1, 12, 0, 0)\n"
            "r1 c6 date xf=4 41369.33552083334 (2013, 4, 5, 8, 3, 9)\n"
            "r2 c0 number xf=0 2.0\n"
            "r2 c1 text xf=0 'r2'\n"
            "r2 c2 text xf=0 '😀'\n"
            "r2 c3 text xf=0 '12,3'\n"
            "r2 c4 number xf=0 -536870912.0\n"
            "r2 c6 text xf=0 'right of no time'\n"
            "r3 c0 number xf=0 3.0\n"
            "r3 c1 text xf=0 'r3'\n"
            "r3 c4 number xf=0 536870912.0\n"
            "r3 c5 date xf=4 40179.5 (2010, 1, 1, 12, 0, 0)\n"
            "r3 c6 date xf=4 40179.5 (2010, 1, 1, 12, 0, 0)\n"
            "r4 c0 number xf=0 4.0\n"
            "r4 c1 text xf=0 'r4'\n"
            "r4 c3 number xf=0 -0.05000000000000001\n"
            "r4 c4 number xf=0 -536870913.0\n"
            "r5 c0 number xf=0 5.0\n"
            "r5 c1 text xf=0 'r5'\n"
            "r5 c4 text xf=0 '007'\n"
            "r6 c0 number xf=0 6.0\n"
            "r6 c1 text xf=0 'r6'\n"
            "r6 c4 number xf=0 -1.0\n"
            "r7 c0 number xf=0 7.0\n"
            "r7 c1 text xf=0 'r7'\n"
            "r7 c4 text xf=0 '-2'\n");
  // The record kinds xlrd does not tell apart.
  const std::string walked = xls_oracle::walker_records(path);
  // Each line must appear somewhere in the walk: integers from -536870912 to 536870911 go out as
  // RK, those beyond as NUMBER, and titles and texts as shared strings in 8-bit or UTF-16 form.
  for (const char *line : {" r0 c0 SST-8bit  xf=2 'ID'\n", " r0 c1 SST-utf16 xf=2 'Name⇓'\n",
                           " r1 c4 RK-int    xf=0 536870911\n", " r2 c4 RK-int    xf=0 -536870912\n",
                           " r3 c4 NUMBER    xf=0 536870912.0\n", " r4 c4 NUMBER    xf=0 -536870913.0\n",
                           " r6 c4 RK-int    xf=0 -1\n", " r1 c3 NUMBER    xf=0 12.340000000000002\n",
                           " r5 c4 SST-8bit  xf=0 '007'\n", " r2 c3 SST-8bit  xf=0 '12,3'\n",
                           " r1 c2 SST-utf16 xf=0 'Grad° ä'\n", " r2 c2 SST-utf16 xf=0 '😀'\n",
                           "unexpected cell records: none\n", "FONT 4 XF 21 STYLE 6 BOUNDSHEET 1 DATEMODE absent\n",
                           "right after the globals: True\n", "EXTSST offsets ok\n"})
    EXPECT_THAT(walked, HasSubstr(line));
}

TEST_F(SimpleTreeXls, SheetNameTableWithoutSettingsNameAndOnlyTheRowsBelowTheSelection) {
  ShownTree t(2);
  // Titles set on the view itself carry no settings name, and the sheet is named 'Table'.
  t.view.set_column_titles({"S", "J"});
  t.refill({row({"s", "p"}), row({"s", "q"}), row({"t", "p"})});
  // Selecting the first tree row exports only the lines under it: the two rows starting with s,
  // not the one starting with t.
  t.view.get_selection()->select(Gtk::TreePath("0"));
  const std::string path = dir.file("t.xls");
  {
    CapturedStdout out;
    t.view.write_xls(path);
  }
  // Only this prefix is checked; the title row and two lines make the 3 rows and 6 texts.
  EXPECT_THAT(xls_oracle::xlrd_cells(path), HasSubstr("sheets ['Table'], datemode 0, fonts 4, xfs 21\n"
                                                      "XF2 font 'Arial' 200 weight 700\n"
                                                      "XF4 format 'm/d/yy h:mm'\n"
                                                      "rows 3, columns 2, text 6\n"
                                                      "r0 c0 text xf=2 'S'\n"
                                                      "r0 c1 text xf=2 'J'\n"
                                                      "r1 c0 text xf=0 's'\n"
                                                      "r1 c1 text xf=0 'p'\n"
                                                      "r2 c0 text xf=0 's'\n"
                                                      "r2 c1 text xf=0 'q'\n"));
}

// 65535 lines fill a sheet; one more is refused before anything is written, and a file already
// at the path keeps its bytes.
TEST_F(SimpleTreeXls, TheLargestTableIsWrittenALargerOneRefused) {
  SimpleTree view(1);
  view.set_column_titles({"N"});
  view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  // 65535 lines plus the title row make the 65536 rows xlrd reports below.
  view.getStore()->getModel().replace_lines(numbered_rows(65535));
  const std::string path = dir.file("t.xls");
  {
    CapturedStdout out;
    view.write_xls(path);
  }
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_THAT(xls_oracle::xlrd_cells(path, 0), HasSubstr("rows 65536, columns 1, number 65535, text 1\n"));

  // One line more, so the lines and the title row no longer fit a sheet and the write is refused.
  view.getStore()->getModel().replace_lines(numbered_rows(65536));
  // The bytes of the full sheet written before, to show that the refused write leaves them as they
  // were.
  const std::string before = read_file(path);
  {
    CapturedStdout out;
    view.write_xls(path);
  }
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].type, dialog_error);
  EXPECT_EQ(boxes.seen[0].text, "The table is larger than an XLS sheet holds (65535 rows, 256 columns). "
                                "Nothing was written to " + path + ".");
  // Comparing with == keeps gtest from printing both large files when they differ.
  EXPECT_TRUE(read_file(path) == before);

  const std::string fresh = dir.file("fresh.xls");
  {
    CapturedStdout out;
    // The table is refused also when no file is there yet, and none is created.
    view.write_xls(fresh);
  }
  EXPECT_EQ(boxes.seen.size(), 2u);
  EXPECT_FALSE(exists(fresh));
}

TEST_F(SimpleTreeXls, MoreColumnsThanASheetHoldsAreRefused) {
  // 257 columns, one beyond the 256 a sheet holds; a single row is enough to be refused.
  ShownTree t(257);
  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  std::vector<cH_EntryValueBase> values;
  for (int i = 0; i < 257; ++i) values.push_back(int_string(i));
  t.refill({row(values)});
  const std::string path = dir.file("wide.xls");
  t.view.write_xls(path);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text, "The table is larger than an XLS sheet holds (65535 rows, 256 columns). "
                                "Nothing was written to " + path + ".");
  // The box is shown with a parent window.
  EXPECT_TRUE(boxes.seen[0].with_parent);
  EXPECT_FALSE(exists(path));
}

TEST_F(SimpleTreeXls, AFailedSaveIsBoxedAndLeavesNoFile) {
  ShownTree t(7);
  results_list(t);
  const std::string missing = dir.file("missing/t.xls");
  CapturedStdout out;
  t.view.write_xls(missing);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].type, dialog_error);
  EXPECT_TRUE(boxes.seen[0].with_parent);
  // The system's error text follows the path on a second line.
  EXPECT_EQ(boxes.seen[0].text, "The table could not be written to " + missing + ":\nNo such file or directory");
  // A failed save does not create the missing folder.
  EXPECT_FALSE(exists(dir.file("missing")));

  // A file-size limit stops the write: the box, and no partial file.
  const std::string path = dir.file("t.xls");
  // The write runs in a child process whose files may not grow past 2000 bytes, less than this
  // workbook needs, as the expected "File too large" shows, so the write fails partway.
  const std::string outcome = export_test::in_child_with_file_limit(2000, [&] {
    // The child records its boxes itself; only the text it returns reaches the parent.
    Boxes child_boxes;
    t.view.write_xls(path);
    // Anything but exactly one box is reported by its count, and a file left behind is noted, so
    // one string tells every outcome.
    return (child_boxes.seen.size() == 1 ? child_boxes.seen[0].text
                                         : "boxes: " + std::to_string(child_boxes.seen.size())) +
           (exists(path) ? " (the partial file was left)" : "");
  });
  EXPECT_EQ(outcome, "The table could not be written to " + path + ":\nFile too large");
  // Checked again in the parent, once the child has ended.
  EXPECT_FALSE(exists(path));
}
