#ifndef NORVANE_WIDGETS_XLS_TABLE_FORMAT_H
#define NORVANE_WIDGETS_XLS_TABLE_FORMAT_H

// The XLS form of an exported table: one sheet, the titles in row 0 in bold (XF 2), the lines from
// row 1, column i for display position i. Each value becomes a typed cell by the cell rule, and
// each number or integer cell prints its word on the diagnostic stream.

#include "widgets/table_row_walk.h"
#include "widgets/xls/ExcelSheet.h"

#include "Zeitpunkt_new.h"
#include "zone_offset_days.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Every byte below 0x80 (the empty text too).
bool is_ascii7(const std::string &text);

// What the cell rule makes of a value.
struct XlsCellValue {
  enum Kind { no_cell, integer_cell, number_cell, text8_cell, text16_cell } kind = no_cell;
  int32_t integer = 0;
  double number = 0;
  std::string text;  // UTF-8; a text16_cell goes out in UTF-16
  int format = 0;    // XF 0 unless a timestamp (XF 4)
  std::string word;  // the diagnostic line, line feed included; empty for none
};

// A timestamp's wall-clock time in days from 1899-12-30 (serial 25569 is 1970-01-01). The zone
// matters only on the days its standard offset changes (the fields are read as standard time):
// one export asks the zone once or twice per day it meets, not per cell. While it lives, the time
// stamps the list's rows make take their offsets from the same days.
class XlsTimeSerial {
 public:
  double serial(const Zeitpunkt_new &t);

 private:
  ZoneOffsetDays zone;
};

// The first matching rule: the fixed-point classes that are numbers, an integer text, a timestamp
// (none for an invalid date), an empty text (none), else a text cell, 8-bit when pure ASCII.
XlsCellValue xls_cell_value(const EntryValueBase &value, XlsTimeSerial &times);
XlsCellValue xls_cell_value(const EntryValueBase &value);

// Puts a value into a cell (nothing for no_cell).
void put_xls_cell(YExcel::ExcelCell &cell, const XlsCellValue &value);

// Row 0: the titles, an empty one without a cell.
void write_xls_header(YExcel::ExcelSheet &sheet, const std::vector<std::string> &titles);

// Whether a table of `columns` shown columns and `lines` lines below its header fits a sheet.
bool xls_table_fits(size_t columns, long lines);

// The box of a table too large for a sheet: nothing was written to `path`.
void report_xls_too_large(const std::string &path, void *parent);

// The walk's lines into sheet rows (the line number is the row), words to `words`. Lines beyond
// the grid are left out: the table does not fit, and the export writes no file.
class XlsLineSink : public TableLineSink {
 public:
  XlsLineSink(YExcel::ExcelSheet &sheet, std::ostream &words) : sheet(sheet), words(words) {}
  void line(int number, const std::vector<cH_EntryValueBase> &fields) override;

 private:
  YExcel::ExcelSheet &sheet;
  std::ostream &words;
  XlsTimeSerial times;
  // A line's words go out in one write.
  std::string line_words;
};

#endif
