// The table export without a view: which rows of a grouping tree become lines and what stands in
// their fields, and the CSV form of the header and the lines.

#include "widgets/csv_table_format.h"
#include "widgets/table_row_walk.h"

#include "Misc/EntryValueFixed.h"

#include "export_test_files.h"
#include "office_oracle.h"
#include "tree_test_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

using testing::ElementsAre;
using testing::ElementsAreArray;
using NodePath = SimpleTreeGrouping::NodePath;

namespace {

// Each line as its CSV text without the line end, after its number.
struct LineLog : TableLineSink {
  std::vector<std::string> lines;
  void line(int number, const std::vector<cH_EntryValueBase> &fields) override {
    std::string text = csv_line(fields);
    lines.push_back(std::to_string(number) + ":" + text.substr(0, text.size() - 2));
  }
};

std::string path_text(const NodePath &p) {
  std::string s;
  for (int i : p) s += (s.empty() ? "" : ":") + std::to_string(i);
  return s;
}

// The lines below the node at `start` of a tree of `rows` grouped in column order, with the
// nodes at `open` (paths as "0:1") shown open.
std::vector<std::string> walk(unsigned columns, const std::vector<cH_RowDataBase> &rows,
                              const std::set<std::string> &open, const NodePath &start = {}, int first_line = 1) {
  SimpleTreeGrouping g(columns);
  g.getModel().replace_lines(rows);
  const SimpleTreeGrouping::Node *parent = &g.get_root();
  for (int i : start) parent = &g.nth_entry(parent->children, size_t(i))->second;
  TableWalk w;
  w.columns.assign(g.get_sequence().begin(), g.get_sequence().end());
  w.value_data = nullptr;
  w.expanded = [&open](const NodePath &p) { return open.count(path_text(p)) != 0; };
  LineLog log;
  NodePath path = start;
  int line = first_line;
  walk_table_rows(*parent, path, line, w, log);
  EXPECT_EQ(path, start);
  EXPECT_EQ(line, first_line + int(log.lines.size()));
  return log.lines;
}

class SumRow : public TreeRow {
 public:
  cH_EntryValueBase column_value(unsigned column, const void *) const override {
    return cH_EntryValueBase("sum" + std::to_string(column) + "=" + std::to_string(rows));
  }
  void add_row(const cH_RowDataBase &) override { ++rows; }
  void remove_row(const cH_RowDataBase &) override { --rows; }
  int rows = 0;
};

Handle<TreeRow> make_sum_row(const Handle<TreeRow> &) { return Handle<TreeRow>(new SumRow()); }

}  // namespace

TEST(TableExportWalk, LinesMirrorTheTreeAsShown) {
  // x{a b} y{1 2}: two columns grouped by the first.
  const std::vector<cH_RowDataBase> example = {text_row("xa", {"x", "a"}), text_row("xb", {"x", "b"}),
                                               text_row("y1", {"y", "1"}), text_row("y2", {"y", "2"})};
  EXPECT_THAT(walk(2, example, {"1"}), ElementsAre("1:x;", "2:y;1", "3:y;2"));
  EXPECT_THAT(walk(2, example, {}), ElementsAre("1:x;", "2:y;"));
  EXPECT_THAT(walk(2, example, {"0", "1"}), ElementsAre("1:x;a", "2:x;b", "3:y;1", "4:y;2"));

  // An open node of three leaves: their lines carry the grouping values the view blanks.
  const std::vector<cH_RowDataBase> three = {text_row("1", {"SN 4711", "M8", "10"}),
                                             text_row("2", {"SN 4711", "M8", "11"}),
                                             text_row("3", {"SN 4711", "M8", "12"})};
  EXPECT_THAT(walk(3, three, {"0"}), ElementsAre("1:SN 4711;M8;10", "2:SN 4711;M8;11", "3:SN 4711;M8;12"));

  // A closed node whose rows differ from position 2 on, in five columns.
  const std::vector<cH_RowDataBase> five = {text_row("a", {"v1", "v2", "a", "b", "c"}),
                                            text_row("d", {"v1", "v2", "d", "e", "f"})};
  EXPECT_THAT(walk(5, five, {}), ElementsAre("1:v1;v2;;;"));
}

TEST(TableExportWalk, StartBelowANodeAndCountOn) {
  // s{p{1 2} q3}: below the closed node s, its closed child node p still gives a line.
  const std::vector<cH_RowDataBase> rows = {text_row("1", {"s", "p", "1"}), text_row("2", {"s", "p", "2"}),
                                            text_row("3", {"s", "q", "3"}), text_row("4", {"t", "p", "4"})};
  EXPECT_THAT(walk(3, rows, {}, {0}), ElementsAre("1:s;p;", "2:s;q;3"));
  EXPECT_THAT(walk(3, rows, {"0:0"}, {0}, 7), ElementsAre("7:s;p;1", "8:s;p;2", "9:s;q;3"));
  EXPECT_THAT(walk(3, rows, {"0", "0:0"}), ElementsAre("1:s;p;1", "2:s;p;2", "3:s;q;3", "4:t;p;4"));
  // A leaf has no rows below it.
  EXPECT_THAT(walk(3, rows, {}, {1}), ElementsAre());
  EXPECT_THAT(walk(3, {}, {}), ElementsAre());
}

TEST(TableExportWalk, ClosedNodeTakesItsSumRowFromWhereItsRowsDiffer) {
  SimpleTreeGrouping g(3);
  g.set_sum_row_factory(make_sum_row);
  g.getModel().replace_lines({text_row("1", {"s", "p", "1"}), text_row("2", {"s", "q", "2"})});
  TableWalk w{{0, 1, 2}, nullptr, [](const NodePath &) { return false; }};
  LineLog log;
  NodePath path;
  int line = 1;
  walk_table_rows(g.get_root(), path, line, w, log);
  EXPECT_THAT(log.lines, ElementsAre("1:s;sum1=2;sum2=2"));
}

TEST(TableExportWalk, FieldsFollowTheGivenColumns) {
  SimpleTreeGrouping g(3);
  g.getModel().replace_lines({text_row("1", {"a", "b", "c"})});
  const SimpleTreeGrouping::Node &leaf = g.get_root().children.begin()->second;
  std::vector<std::string> texts;
  for (const cH_EntryValueBase &v : table_line_fields(leaf, {2, 0}, nullptr)) texts.push_back(v->text());
  EXPECT_THAT(texts, ElementsAre("c", "a"));
  EXPECT_TRUE(table_line_fields(leaf, {}, nullptr).empty());
}

TEST(TableExportCsv, HeaderAndLines) {
  struct HeaderCase {
    std::vector<std::string> titles;
    std::string line;
  } headers[] = {
      {{"A\u21d3", "B"}, "A\u21d3;B\r\n"},
      {{"Target\nTorque", "Angle"}, "TargetTorque;Angle\r\n"},
      {{"Two\r\nlines"}, "\"Two\rlines\"\r\n"},
      {{"Torque;Nm", "\"Angle\""}, "\"Torque;Nm\";\"\"\"Angle\"\"\"\r\n"},
      {{"", "", ""}, ";;\r\n"},
      {{}, "\r\n"},
  };
  for (const HeaderCase &c : headers) EXPECT_EQ(csv_header_line(c.titles), c.line);

  const cH_EntryValueBase fixed2(new EntryValueFixed<2>(fixedpoint<2>::from_scaled(1234)));
  const cH_EntryValueBase fixed2_big(new EntryValueFixed<2>(fixedpoint<2>::from_scaled(1234567)));
  EXPECT_EQ(csv_line({cH_EntryValueBase("a;b"), cH_EntryValueBase(), fixed2, fixed2_big}),
            "\"a;b\";;12,34;12.345,67\r\n");
  EXPECT_EQ(csv_line({cH_EntryValueBase("\"quoted\"\nsplit")}), "\"\"\"quoted\"\"\nsplit\"\r\n");
  EXPECT_EQ(csv_line({cH_EntryValueBase("a,b 'c' \t|")}), "a,b 'c' \t|\r\n");
  EXPECT_EQ(csv_line({cH_EntryValueBase(static_cast<const EntryValueBase *>(nullptr)), cH_EntryValueBase(7)}),
            ";7\r\n");
  EXPECT_EQ(csv_line({}), "\r\n");

  std::ostringstream os;
  CsvLineSink sink(os);
  sink.line(1, {cH_EntryValueBase("x"), cH_EntryValueBase()});
  sink.line(2, {});
  EXPECT_EQ(os.str(), "x;\r\n\r\n");
}

// A name with the separator, a line break or a leading quote stays one field under its title, as
// Python's csv module and LibreOffice read the file; a line without such a field is written as it
// always was.
TEST(TableExportCsv, FieldsWithSeparatorsQuotesAndLineBreaksReadBackWhole) {
  const std::vector<std::string> titles = {"Name", "Torque;Nm", "Note"};
  const std::vector<std::vector<std::string>> lines = {
      {"M8;torque", "12,34", "after"},     {"two\nlines", "7", "\"quoted\" start"},
      {"\"M10", "say \"hi\"", "cr\r\nlf"}, {"M12", "12,34", "plain \u00e4"},
  };
  TempDir dir;
  const std::string path = dir.file("names.csv");
  std::string expected = "Name|Torque;Nm|Note|\n";
  {
    std::ofstream out(path, std::ios::binary);
    out << csv_header_line(titles);
    CsvLineSink sink(out);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::vector<cH_EntryValueBase> fields;
      for (const std::string &f : lines[i]) {
        fields.emplace_back(f);
        expected += f + "|";
      }
      expected += "\n";
      sink.line(int(i + 1), fields);
    }
  }
  const std::string bytes = export_test::read_file(path);
  const std::string plain = "\r\nM12;12,34;plain \u00e4\r\n";
  EXPECT_EQ(bytes.substr(bytes.size() - std::min(bytes.size(), plain.size())), plain) << bytes;
  EXPECT_EQ(office_oracle::python_csv_rows(path, "utf-8"), expected);

  // Every column as text, so that LibreOffice keeps "12,34" as it stands; a line break in its cell is
  // a line feed.
  std::string expected_office = expected;
  for (std::string::size_type cr; (cr = expected_office.find("\r\n")) != std::string::npos;)
    expected_office.erase(cr, 1);
  const std::vector<std::string> again =
      office_oracle::libreoffice_csv(dir.path, {path}, "Text - txt - csv (StarCalc):59,34,76,1,1/2/2/2/3/2");
  ASSERT_EQ(again.size(), 1u);
  const std::string read_again = dir.file("again.csv");
  export_test::write_file(read_again, again[0]);
  EXPECT_EQ(office_oracle::python_csv_rows(read_again, "utf-8"), expected_office) << again[0];
}
