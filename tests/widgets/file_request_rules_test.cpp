// The file request's steps around the chooser: its file types, where it starts, the default
// extension, the completion at the end; and the commands' proposed name and filter.

#include "widgets/WinFileReq.h"
#include "widgets/export_command_rules.h"
#include "widgets/file_request_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

// Builds the string from an explicit size, so embedded NUL bytes stay in it instead of ending it
// at the first one.
std::string bytes(const char *text, size_t size) { return std::string(text, size); }
// sizeof counts the NUL the compiler appends to the literal, so subtracting one keeps every
// written \0 but not that one; for example "a\0" has sizeof 3 and gives the two bytes 'a' and NUL.
#define FILTER(literal) bytes(literal, sizeof(literal) - 1)

// label=pattern,pattern|label=...
std::string types_text(const std::vector<FileType> &types) {
  std::string s;
  for (const FileType &t : types) {
    if (!s.empty()) s += "|";
    s += t.label + "=";
    // Only the first pattern of a type goes without a leading comma, so the patterns "*.csv" and
    // "*.txt" give "=*.csv,*.txt".
    for (size_t i = 0; i < t.patterns.size(); ++i) s += (i ? "," : "") + t.patterns[i];
  }
  return s;
}

}  // namespace

// A filter warns when it lacks three trailing NULs; an empty title or an empty extension leaves
// only "All Files (*.*)", and a label with no pattern, or text without any NUL, yields no type.
TEST(FileRequestFilter, TypesWarningsAndDefaults) {
  struct Case {
    std::string filter, extension, title;
    std::string types, warning;
  } cases[] = {
      {FILTER("CSV files (*.csv)\0*.csv\0\0\0"), "csv", "Export table", "CSV files (*.csv)=*.csv", ""},
      {"", "csv", "Export table", "Export table (*.csv)=*.csv|All Files (*.*)=*.*", ""},
      {"", "csv", "", "All Files (*.*)=*.*", ""},
      {"", "", "Export table", "All Files (*.*)=*.*", ""},
      {FILTER("CSV files (*.csv)\0*.csv\0"), "csv", "Export table", "CSV files (*.csv)=*.csv",
       "Filter for Export table does not contain 3 trailing \\0"},
      {FILTER("Tables\0*.csv;*.txt\0Everything\0*.*\0\0\0"), "", "t", "Tables=*.csv,*.txt|Everything=*.*", ""},
      {FILTER("No closing NUL\0*.a"), "", "t", "No closing NUL=*.a", "Filter for t does not contain 3 trailing \\0"},
      {FILTER("A label alone\0\0\0"), "", "t", "", ""},
      {"ab", "", "t", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.types);
    EXPECT_EQ(filter_warning(c.filter, c.title), c.warning);
    // For an empty filter the expected types are those of default_filter, so the second to fourth
    // rows check the built default rather than the empty string.
    const std::string used = c.filter.empty() ? default_filter(c.extension, c.title) : c.filter;
    EXPECT_EQ(types_text(parse_filter(used)), c.types);
  }
  EXPECT_EQ(default_filter("csv", "Export table"),
            FILTER("Export table (*.csv)\0*.csv\0All Files (*.*)\0*.*\0\0\0"));
  // Even the default built from an empty extension and title ends in the three NULs, so it raises
  // no warning.
  EXPECT_EQ(filter_warning(default_filter("", ""), "t"), "");
}

// Matching ignores case, also for non-ASCII letters such as Ü against ü; "*.*" accepts names
// without a dot, and "?" stands for exactly one character.
TEST(FileRequestFilter, PatternsMatchAsOnWindows) {
  struct Case {
    const char *pattern, *name;
    bool match;
  } cases[] = {
      {"*.csv", "report.csv", true},       {"*.csv", "REPORT.CSV", true},   {"*.CSV", "report.csv", true},
      {"*.csv", "report.csv.bak", false},  {"*.csv", "report", false},      {"*.*", "README", true},
      {"*.*", ".hidden", true},            {"?.xls", "a.xls", true},        {"?.xls", "ab.xls", false},
      {"*.csv", "Übersicht.csv", true},    {"Ü*.csv", "übersicht.csv", true},
  };
  for (const Case &c : cases) EXPECT_EQ(file_pattern_matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The split comes at the last separator: a trailing "/" stays on the folder, a trailing backslash
// is dropped, "/" alone stays the folder of a root file, and a bare name has an empty folder.
TEST(FileRequestStart, FolderAndNameOfTheDefaultName) {
  struct Case {
    const char *default_name, *folder, *name;
  } cases[] = {
      {"/home/u/x.csv", "/home/u", "x.csv"},
      {"/home/u/", "/home/u/", ""},
      {"/home/u\\", "/home/u", ""},
      {"/Table.csv", "/", "Table.csv"},
      {"fastener_data_list.csv", "", "fastener_data_list.csv"},
      {"", "", ""},
      {"/home/Отчёт/Übersicht.csv", "/home/Отчёт", "Übersicht.csv"},
  };
  for (const Case &c : cases) {
    const StartName start = split_default_name(c.default_name);
    EXPECT_EQ(start.folder, c.folder) << c.default_name;
    EXPECT_EQ(start.name, c.name) << c.default_name;
  }
}

// The extension is added only when the last path component has no dot; a trailing dot counts as
// having one, and a dot in a folder name ("/tmp/a.b/report") does not.
TEST(FileRequestFinish, DefaultExtensionOfTheChosenName) {
  struct Case {
    const char *chosen, *extension, *result;
  } cases[] = {
      {"/tmp/report", "csv", "/tmp/report.csv"},   {"/tmp/report.txt", "csv", "/tmp/report.txt"},
      {"/tmp/report.", "csv", "/tmp/report."},     {"/tmp/a.b/report", "csv", "/tmp/a.b/report.csv"},
      {"/tmp/report", "", "/tmp/report"},          {"/tmp/Übersicht", "xls", "/tmp/Übersicht.xls"},
  };
  for (const Case &c : cases) EXPECT_EQ(with_default_extension(c.chosen, c.extension), c.result) << c.chosen;
}

// The completion runs for any non-empty name, and for an empty name only when the third argument
// reports a cancel.
TEST(FileRequestFinish, CompletionOnlyForAChoiceOrAReportedCancel) {
  std::vector<std::string> calls;
  sigc::slot<void, const std::string &> completion = [&calls](const std::string &name) { calls.push_back(name); };

  finish_file_request(completion, "", false);
  EXPECT_TRUE(calls.empty());
  finish_file_request(completion, "", true);
  EXPECT_THAT(calls, ElementsAre(""));
  finish_file_request(completion, "/tmp/x.csv", false);
  EXPECT_THAT(calls, ElementsAre("", "/tmp/x.csv"));

  completion.block();
  finish_file_request(completion, "/tmp/y.csv", true);
  EXPECT_EQ(calls.size(), 2u) << "a blocked completion is not called";
  // An empty slot must be accepted without anything being called.
  finish_file_request(sigc::slot<void, const std::string &>(), "/tmp/y.csv", true);
}

// The last four bytes lie outside the basic plane, so the round trip also covers a UTF-16
// surrogate pair.
TEST(FileRequestFinish, Utf16ConversionsRoundTrip) {
  const std::string text = "Übersicht Отчёт \xF0\x9F\x94\xA7";
  const std::u16string wide = WinFileReq::from_utf8(text);
  EXPECT_EQ(wide, u"Übersicht Отчёт \U0001F527");
  EXPECT_EQ(WinFileReq::to_utf8(wide), text);
  EXPECT_TRUE(WinFileReq::from_utf8("").empty());
  EXPECT_TRUE(WinFileReq::to_utf8(u"").empty());
}

// The name is HOME, a "/", then the settings name (or "Table" when that is empty) and the format's
// extension; an unset HOME gives the bare name, an empty one a leading "/".
TEST(ExportCommandRules, ProposedNameAndFilter) {
  struct Case {
    const char *settings_name, *home;
    const ExportFormat &format;
    const char *name;
  } cases[] = {
      {"fastener_data_list", "/home/u", csv_export_format, "/home/u/fastener_data_list.csv"},
      {"fastener_data_list", nullptr, csv_export_format, "fastener_data_list.csv"},
      {"fastener_data_list", "", csv_export_format, "/fastener_data_list.csv"},
      {"", "", csv_export_format, "/Table.csv"},
      {"", nullptr, csv_export_format, "Table.csv"},
      {"", "/home/u", xls_export_format, "/home/u/Table.xls"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(export_default_name(c.settings_name, c.home, c.format), c.name) << c.settings_name << " " << (c.home ? c.home : "(HOME unset)");

  // Each export filter holds one type and ends in the three NULs, so the file request gives no
  // warning for it.
  EXPECT_EQ(export_filter(csv_export_format), FILTER("CSV files (*.csv)\0*.csv\0\0\0"));
  EXPECT_EQ(export_filter(xls_export_format), FILTER("Excel tables (*.xls)\0*.xls\0\0\0"));
  EXPECT_EQ(filter_warning(export_filter(csv_export_format), "Export table"), "");
  EXPECT_EQ(std::string(csv_export_format.extension), "csv");
  EXPECT_EQ(std::string(xls_export_format.extension), "xls");
}

TEST(ExportCommandRules, OnlyOneSelectedRowIsExported) {
  const struct {
    int selected;
    bool possible;
  } cases[] = {{0, false}, {1, true}, {2, false}, {7, false}};
  // Export is possible only with exactly one selected row: none or several refuse it.
  for (const auto &c : cases) EXPECT_EQ(export_possible(c.selected), c.possible) << c.selected << " rows selected";
}
