// The XLS form of an exported table without a view: the cell rule with its words, the header row,
// the lines into sheet rows, and the size a sheet holds.

#include "widgets/xls_table_format.h"
#include "widgets/xls/ExcelBook.h"

#include "Ardelnix_Base/german_locale.h"
#include "Ardelnix_Base/time_zone.h"

#include "Misc/EntryValueDatum.h"

#include "cell_values.h"
#include "temp_dir.h"
#include "xls_oracles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <sstream>

using Ardelnix::Datum;
using K = XlsCellValue;
using cell_values::fixed;
using cell_values::int_string;
using cell_values::local;
using cell_values::stamp;

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Rule {
  const char *what;
  cH_EntryValueBase value;
  K::Kind kind;
  double number;  // integer cells too
  std::string text;
  int format;
  const char *word;
};

void expect_rule(const Rule &r, const std::string &zone = "") {
  const XlsCellValue v = xls_cell_value(*r.value);
  const std::string what = std::string(r.what) + (zone.empty() ? "" : " in " + zone);
  EXPECT_EQ(v.kind, r.kind) << what;
  if (v.kind == K::integer_cell) {
    EXPECT_EQ(v.integer, int32_t(r.number)) << what;
  } else if (v.kind == K::number_cell) {
    EXPECT_TRUE(same_bits(v.number, r.number)) << what << ": " << v.number;
  }
  EXPECT_EQ(v.text, r.text) << what;
  EXPECT_EQ(v.format, r.format) << what;
  EXPECT_EQ(v.word, r.word) << what;
}

}  // namespace

TEST(XlsCellRule, TheFirstMatchingLineDecides) {
  const Rule rules[] = {
      {"Fixed2", fixed<2>(1234), K::number_cell, 12.340000000000002, "", 0, "fixed 2 double12.34\n"},
      {"Fixed2 negative", fixed<2>(-5), K::number_cell, -0.05000000000000001, "", 0, "fixed 2 double-0.05\n"},
      {"Fixed2 large", fixed<2>(123456789), K::number_cell, 1234567.8900000001, "", 0, "fixed 2 double1.23457e+06\n"},
      {"Fixed1 is text", fixed<1>(123), K::text8_cell, 0, "12,3", 0, ""},
      {"Fixed3 is text", fixed<3>(1234), K::text8_cell, 0, "1,234", 0, ""},
      {"Fixed1 flagged", fixed<1, true>(123), K::number_cell, 12.3, "", 0, "fixed 1\n"},
      {"Fixed2 flagged", fixed<2, true>(1234), K::number_cell, 12.340000000000002, "", 0, "fixed 2\n"},
      {"Fixed3 flagged", fixed<3, true>(1234), K::number_cell, 1.2340000000000002, "", 0, "fixed 3\n"},
      {"Fixed4 flagged is text", fixed<4, true>(12345), K::text8_cell, 0, fixed<4, true>(12345)->text(), 0, ""},
      {"int at the top of RK", int_string(536870911), K::integer_cell, 536870911, "", 0, "int 536870911\n"},
      {"int at the bottom of RK", int_string(-536870912), K::integer_cell, -536870912, "", 0, "int -536870912\n"},
      {"int above RK", int_string(536870912), K::number_cell, 536870912, "", 0, "int 536870912\n"},
      {"int below RK", int_string(-536870913), K::number_cell, -536870913, "", 0, "int -536870913\n"},
      {"int from -5", int_string(-5), K::integer_cell, -5, "", 0, "int -5\n"},
      {"text 007", int_string("007"), K::text8_cell, 0, "007", 0, ""},
      {"text -1 is the integer -1", int_string("-1"), K::integer_cell, -1, "", 0, "int -1\n"},
      {"text -2 has no integer", int_string("-2"), K::text8_cell, 0, "-2", 0, ""},
      {"text with an umlaut", int_string("Grad\u00b0 \u00e4"), K::text16_cell, 0, "Grad\u00b0 \u00e4", 0, ""},
      {"a character beyond the BMP", cH_EntryValueBase("\U0001F600"), K::text16_cell, 0, "\U0001F600", 0, ""},
      {"empty text", int_string(""), K::no_cell, 0, "", 0, ""},
      {"empty value", cH_EntryValueBase(), K::no_cell, 0, "", 0, ""},
      {"double is text", cH_EntryValueBase(2.5), K::text8_cell, 0, cH_EntryValueBase(2.5)->text(), 0, ""},
      {"yes/no is text", cH_EntryValueBase(true), K::text8_cell, 0, cH_EntryValueBase(true)->text(), 0, ""},
      {"date is text", cH_EntryValueBase(new EntryValueDatum(Datum(5, 4, 2013, false))), K::text8_cell, 0,
       EntryValueDatum(Datum(5, 4, 2013, false)).text(), 0, ""},
  };
  for (const Rule &r : rules) expect_rule(r);
}

// A timestamp is its own wall-clock time in days since 1899-12-30, in every zone.
TEST(XlsCellRule, TimestampsAreWallClockSerialDays) {
  for (const char *zone : {"Europe/Berlin", "America/New_York", "UTC"}) {
    set_zone(zone);
    const Rule rules[] = {
        {"noon on 2010-01-01", stamp(local(1, 1, 2010, 12, 0, 0)), K::number_cell, 40179.5, "", 4, "time 40179.5\n"},
        {"2013-04-05 08:03:09 (summer time)", stamp(local(5, 4, 2013, 8, 3, 9)), K::number_cell, 41369.33552083334,
         "", 4, "time 41369.3\n"},
        {"2024-07-01 noon", stamp(local(1, 7, 2024, 12, 0, 0)), K::number_cell, 45474.5, "", 4, "time 45474.5\n"},
        {"beyond 2038", stamp(Zeitpunkt_new(Datum(1, 1, 2100, false), 6, 30, 0, 0, Zeitpunkt_new::seconds, 60)),
         K::number_cell, 73051.27083333334, "", 4, "time 73051.3\n"},
        {"an invalid date: no cell and no word", stamp(Zeitpunkt_new()), K::no_cell, 0, "", 0, ""},
    };
    for (const Rule &r : rules) expect_rule(r, zone);
  }
  set_zone("Europe/Berlin");
}

// Time stamps around Berlin's daylight-saving changes, and around the day the zone took its
// standard offset, give the cells the conversion through the zone gave per cell (two mktime calls
// each): the values below are what it wrote.
TEST(XlsTableFormat, TimestampCellsAcrossZoneChanges) {
  set_zone("Europe/Berlin");
  struct Fields {
    const char *what;
    int day, month, year, hour, minute, second, precision, offset;
    double serial;
  } fields[] = {
      {"before the spring change", 31, 3, 2024, 1, 59, 59, 3, 60, 45382.083321759259},
      {"the missing hour", 31, 3, 2024, 2, 30, 0, 3, 60, 45382.104166666672},
      {"the first summer minute", 31, 3, 2024, 3, 0, 0, 3, 60, 45382.125},
      {"summer, offset read as +2", 31, 3, 2024, 3, 30, 0, 3, 120, 45382.145833333328},
      {"the first of the doubled hour", 27, 10, 2024, 2, 0, 0, 3, 60, 45592.083333333328},
      {"inside the doubled hour", 27, 10, 2024, 2, 30, 15, 3, 60, 45592.10434027778},
      {"after the autumn change", 27, 10, 2024, 3, 0, 1, 3, 60, 45592.12501157407},
      {"minutes precision drops the seconds", 27, 10, 2024, 2, 59, 59, 2, 60, 45592.124305555553},
      {"spring 2021", 28, 3, 2021, 2, 15, 0, 3, 60, 44283.09375},
      {"autumn 2021", 31, 10, 2021, 2, 45, 30, 3, 60, 44500.114930555559},
      {"the day the zone took CET", 1, 4, 1893, 0, 10, 0, 3, 60, -2463.9975925925937},
      {"the evening before CET", 31, 3, 1893, 23, 50, 0, 3, 53, -2464.0069444444453},
  };
  // Time values as the wrench gives them, read as local fields.
  struct Instant {
    std::time_t t;
    double serial;
  } instants[] = {{1711846799, 45382.083321759259}, {1711846800, 45382.125},
                  {1711848600, 45382.145833333328}, {1729987200, 45592.083333333328},
                  {1729990799, 45592.12498842593},  {1729990800, 45592.083333333328},
                  {1729992600, 45592.104166666672}};
  std::vector<std::pair<std::string, cH_EntryValueBase>> stamps;
  std::vector<double> expected;
  for (const Fields &f : fields) {
    stamps.emplace_back(f.what, stamp(Zeitpunkt_new(Datum(f.day, f.month, f.year, false), f.hour, f.minute, f.second,
                                                    0, f.precision, f.offset)));
    expected.push_back(f.serial);
  }
  for (const Instant &i : instants) {
    stamps.emplace_back(std::to_string(i.t), stamp(Zeitpunkt_new(i.t)));
    expected.push_back(i.serial);
  }
  // One export: the lines share the sink, and with it what it learnt of the zone.
  YExcel::ExcelBook book;
  book.new_book(1);
  YExcel::ExcelSheet &s = *book.sheet(0);
  std::ostringstream words;
  XlsLineSink sink(s, words);
  for (size_t i = 0; i < stamps.size(); ++i) sink.line(int(i + 1), {stamps[i].second});
  std::istringstream lines(words.str());
  for (size_t i = 0; i < stamps.size(); ++i) {
    const YExcel::ExcelCell &cell = *s.cell(int(i + 1), 0);
    EXPECT_EQ(cell.kind(), YExcel::ExcelCell::number) << stamps[i].first;
    EXPECT_EQ(cell.format(), 4) << stamps[i].first;
    EXPECT_TRUE(same_bits(cell.double_value(), expected[i]))
        << stamps[i].first << ": " << std::setprecision(17) << cell.double_value();
    std::string word;
    std::getline(lines, word);
    EXPECT_EQ(word + "\n", xls_cell_value(*stamps[i].second).word) << stamps[i].first;
  }
}

// The list's rows make their time stamps while the export runs, and the export's day table then
// gives them their offsets: the cells must be those of stamps made alone, asking the zone each,
// around daylight-saving changes and the days a zone changed its standard offset.
TEST(XlsTableFormat, TimeStampsTheRowsMakeDuringTheExportAreThoseMadeAlone) {
  struct Around {
    const char *zone;
    std::time_t t;
  } changes[] = {{"Europe/Berlin", 1711846800},  {"Europe/Berlin", 1729990800}, {"Europe/Berlin", -2422054408},
                 {"Europe/Moscow", 1301180400},  {"Europe/Moscow", 1414274400}, {"Pacific/Apia", 1325239200}};
  for (const Around &c : changes) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.t));
    set_zone(c.zone);
    // Not the times in an hour the clock showed twice: the zone names no one instant for their
    // fields, and per cell they came out by what the zone had been asked just before.
    const auto wall = [](std::time_t t) {
      std::tm f{};
      localtime_r(&t, &f);
      return std::make_tuple(f.tm_year, f.tm_yday, f.tm_hour, f.tm_min, f.tm_sec);
    };
    std::vector<std::time_t> times;
    for (std::time_t t = c.t - 2 * 86400; t <= c.t + 2 * 86400; t += 23 * 60)
      if (wall(t) != wall(t - 3600) && wall(t) != wall(t + 3600)) times.push_back(t);
    EXPECT_GT(times.size(), 200u);
    std::vector<XlsCellValue> alone;
    for (std::time_t t : times) alone.push_back(xls_cell_value(*stamp(Zeitpunkt_new(t))));
    YExcel::ExcelBook book;
    book.new_book(1);
    YExcel::ExcelSheet &s = *book.sheet(0);
    std::ostringstream words;
    {
      XlsLineSink sink(s, words);
      for (size_t i = 0; i < times.size(); ++i) sink.line(int(i + 1), {stamp(Zeitpunkt_new(times[i]))});
    }
    std::string expected_words;
    for (size_t i = 0; i < times.size(); ++i) {
      const YExcel::ExcelCell &cell = *s.cell(int(i + 1), 0);
      EXPECT_TRUE(same_bits(cell.double_value(), alone[i].number))
          << times[i] << ": " << std::setprecision(17) << cell.double_value() << " alone " << alone[i].number;
      expected_words += alone[i].word;
    }
    EXPECT_EQ(words.str(), expected_words);
  }
  set_zone("Europe/Berlin");
}

// 2100 is no leap year: a serial that counts a 29 February 2100 reads one day late from 1 March on, up
// to the last second of the wrench's clock. xlrd reads the cells back as the list shows the times.
TEST(XlsTableFormat, TimeStampsAfterFebruary2100AsXlrdReadsThem) {
  set_zone("Europe/Berlin");
  const auto at = cell_values::local_time_value;
  const std::time_t times[] = {at(31, 12, 2099, 23, 30, 0), at(28, 2, 2100, 23, 59, 59), at(1, 3, 2100, 0, 0, 0),
                               at(1, 7, 2100, 12, 0, 0),    at(29, 2, 2104, 8, 0, 0),    std::time_t(4294967295)};
  YExcel::ExcelBook book;
  book.new_book(1);
  std::ostringstream words;
  std::string expected = "rows 7, columns 1, date 6\n";
  {
    XlsLineSink sink(*book.sheet(0), words);
    for (size_t i = 0; i < std::size(times); ++i) {
      sink.line(int(i + 1), {stamp(Zeitpunkt_new(times[i]))});
      std::tm f{};
      localtime_r(&times[i], &f);
      std::ostringstream line;
      line << "r" << i + 1 << " c0 date xf=4 * (" << f.tm_year + 1900 << ", " << f.tm_mon + 1 << ", " << f.tm_mday
           << ", " << f.tm_hour << ", " << f.tm_min << ", " << f.tm_sec << ")\n";
      expected += line.str();
    }
  }
  TempDir dir;
  const std::string path = dir.file("2100.xls");
  ASSERT_TRUE(book.save_as(path.c_str()));
  std::string cells = xls_oracle::xlrd_cells(path);
  cells = cells.substr(std::min(cells.find("rows "), cells.size()));
  // The fields decide; the serial as xlrd prints it is left out.
  std::string read;
  std::istringstream lines(cells);
  for (std::string line; std::getline(lines, line);) {
    const std::string::size_type serial = line.find("xf=4 "), fields = line.find(" (");
    if (serial != std::string::npos && fields != std::string::npos)
      line = line.substr(0, serial + 5) + "*" + line.substr(fields);
    read += line + "\n";
  }
  EXPECT_EQ(read, expected);
  EXPECT_EQ(book.sheet(0)->cell(3, 0)->double_value(), 73110.0) << "1 March 2100, 0:00";
}

class XlsCellRuleGerman : public GermanLocale {};

TEST_F(XlsCellRuleGerman, WordsKeepTheDecimalPoint) {
  EXPECT_EQ(xls_cell_value(*fixed<2>(1234)).word, "fixed 2 double12.34\n");
  EXPECT_EQ(xls_cell_value(*stamp(local(5, 4, 2013, 8, 3, 9))).word, "time 41369.3\n");
}

TEST(XlsCellRule, PureAsciiIsEveryByteBelow0x80) {
  EXPECT_TRUE(is_ascii7(""));
  EXPECT_TRUE(is_ascii7("ID 007;\x7f"));
  EXPECT_FALSE(is_ascii7("Name\u21d3"));
  EXPECT_FALSE(is_ascii7("\x80"));
  EXPECT_FALSE(is_ascii7("Grad\u00b0"));
}

// The header row in bold, an empty title without a cell; lines into the rows their numbers name,
// words in the order of the cells; nothing beyond the grid.
TEST(XlsTableFormat, HeaderAndLinesIntoTheSheet) {
  YExcel::ExcelBook book;
  book.new_book(1);
  YExcel::ExcelSheet &s = *book.sheet(0);
  write_xls_header(s, {"ID", "Name\u21d3", "", "Torque"});
  std::ostringstream words;
  XlsLineSink sink(s, words);
  sink.line(1, {int_string(7), cH_EntryValueBase("Grad\u00b0"), cH_EntryValueBase(), fixed<2>(1234)});
  sink.line(2, {stamp(Zeitpunkt_new()), cH_EntryValueBase("x"), stamp(local(1, 1, 2010, 12, 0, 0)),
                stamp(local(1, 1, 2010, 12, 0, 0))});
  sink.line(65536, {int_string(1)});
  EXPECT_EQ(words.str(), "int 7\nfixed 2 double12.34\ntime 40179.5\ntime 40179.5\n");

  struct Cell {
    int row, column;
    YExcel::ExcelCell::Kind kind;
    int format;
  } cells[] = {{0, 0, YExcel::ExcelCell::text, 2},   {0, 1, YExcel::ExcelCell::text, 2},
               {0, 2, YExcel::ExcelCell::empty, 2},  {0, 3, YExcel::ExcelCell::text, 2},
               {1, 0, YExcel::ExcelCell::integer, 0}, {1, 1, YExcel::ExcelCell::text, 0},
               {1, 2, YExcel::ExcelCell::empty, 0},  {1, 3, YExcel::ExcelCell::number, 0},
               {2, 0, YExcel::ExcelCell::empty, 0},  {2, 1, YExcel::ExcelCell::text, 0},
               {2, 2, YExcel::ExcelCell::number, 4}, {2, 3, YExcel::ExcelCell::number, 4}};
  for (const Cell &c : cells) {
    EXPECT_EQ(s.cell(c.row, c.column)->kind(), c.kind) << c.row << "," << c.column;
    EXPECT_EQ(s.cell(c.row, c.column)->format(), c.format) << c.row << "," << c.column;
  }
  EXPECT_EQ(s.cell(1, 3)->double_value(), 12.340000000000002);
  EXPECT_EQ(s.cell(2, 2)->double_value(), 40179.5);
}

TEST(XlsTableFormat, WhatASheetHolds) {
  struct Case {
    size_t columns;
    long lines;
    bool fits;
  } cases[] = {{0, 0, true}, {256, 65535, true}, {257, 0, false}, {12, 65536, false}, {1, 100000, false}};
  for (const Case &c : cases) EXPECT_EQ(xls_table_fits(c.columns, c.lines), c.fits) << c.columns << "x" << c.lines;
}
