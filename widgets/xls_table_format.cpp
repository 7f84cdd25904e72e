/*
 * Turns the values of an exported table into typed XLS cells and puts the header and the lines
 * into one sheet. xls_cell_value chooses a cell kind from the value's family, then from its text;
 * put_xls_cell stores the result. XlsLineSink runs both for each field and gathers each line's
 * diagnostic words into a single write. Its one XlsTimeSerial keeps the zone's per-day answers for
 * the whole walk. xls_table_fits and report_xls_too_large give the size check and its message.
 */
#include "widgets/xls_table_format.h"

#include "widgets/widgets_i18n.h"

#include "Hooks/dialog_hook.h"

#include "Misc/EntryValueFixed.h"
#include "Misc/EntryValueIntString.h"
#include "Misc/EntryValueTimeStamp.h"
#include "Misc/TextComposition.h"
#include "auto_conversion.h"
#include "win32_utf8.h"

#include <charconv>
#include <ctime>
#include <typeinfo>

using Ardelnix::Datum;

namespace {

// The factors are 0.1 to the power of the decimals, multiplied out in double: 0.1 * 0.1 lies one
// unit in the last place above 0.01, so 1234 hundredths give 12.340000000000002.
const double tenth = 0.1;
const double fixed_factor[] = {1.0, tenth, tenth * tenth, tenth * tenth * tenth};

// A double as the default stream format prints it (six significant digits), in every locale.
std::string g6(double v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6).ptr;
  return std::string(buffer, end);
}

bool fixed_number(const EntryValueFixedBase &f, XlsCellValue &cell) {
  const int n = f.decimals();
  if (n == 2 && !f.flag()) {
    cell.number = f.scaled() * fixed_factor[2];
    cell.word = "fixed 2 double" + g6(cell.number) + "\n";
  } else if (f.flag() && n >= 1 && n <= 3) {
    cell.number = f.scaled() * fixed_factor[n];
    cell.word = "fixed " + int_text(n) + "\n";
  } else {
    return false;
  }
  cell.kind = XlsCellValue::number_cell;
  return true;
}

void timestamp_number(const Zeitpunkt_new &t, XlsTimeSerial &times, XlsCellValue &cell) {
  // An invalid timestamp leaves the cell as no_cell, and the caller returns it without asking for
  // its text.
  if (!t.valid()) return;
  cell.kind = XlsCellValue::number_cell;
  cell.number = times.serial(t);
  cell.format = 4;
  cell.word = "time " + g6(cell.number) + "\n";
}

// The fields are counted as if they were UTC: 1970-01-02 01:00 at hour precision gives 86400 +
// 3600 = 90000.
int64_t fields_as_utc(const Zeitpunkt_new &t) {
  const int64_t days = t.date() - Datum(1, 1, 1970, false);
  // Fields below the precision do not count.
  const int p = t.get_precision();
  const int h = p >= Zeitpunkt_new::hours ? t.hour() : 0, m = p >= Zeitpunkt_new::minutes ? t.minute() : 0,
            s = p >= Zeitpunkt_new::seconds ? t.second() : 0;
  return days * 86400 + h * 3600 + m * 60 + s;
}

}  // namespace

bool is_ascii7(const std::string &text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

double XlsTimeSerial::serial(const Zeitpunkt_new &t) {
  const int64_t wall = fields_as_utc(t);
  // Floor division, so a wall time before 1970 falls on the earlier day: -1 gives day -1, and so
  // does -86400.
  const int64_t day = wall >= 0 ? wall / 86400 : -((-wall + 86399) / 86400);
  int64_t s = wall;
  // Where the standard offset changes, the fields read as standard time name an instant whose
  // offset is not the one they were read with: the conversion through the zone tells what it gives.
  if (!zone.steady(day)) s = t.seconds_since_epoch() + 60 * int64_t(t.gmt_offset());
  // 25569 days separate 1899-12-30 from 1970-01-01, so a wall time of 43200 seconds gives 25569.5.
  return double(s) / 86400.0 + 25569;
}

XlsCellValue xls_cell_value(const EntryValueBase &value, XlsTimeSerial &times) {
  XlsCellValue cell;
  // The family names the class (one virtual call), and only a text cell needs the text.
  switch (value.family()) {
    case EntryValueBase::family_fixed:
      if (fixed_number(static_cast<const EntryValueFixedBase &>(value), cell)) return cell;
      break;
    case EntryValueBase::family_timestamp:
      timestamp_number(static_cast<const EntryValueTimeStamp &>(value).timestamp(), times, cell);
      return cell;
    default:
      break;
  }
  std::string text = value.text();
  // Only the exact class counts, not a class derived from it. A text that differs from the
  // integer's own printing, such as "007", stays text.
  if (typeid(value) == typeid(EntryValueIntString)) {
    const int n = value.int_value();
    if (text == int_text(n)) {
      // An integer that RK cannot hold goes out as a number of the same value.
      if (YExcel::fits_rk_integer(n)) {
        cell.kind = XlsCellValue::integer_cell;
        cell.integer = n;
      } else {
        cell.kind = XlsCellValue::number_cell;
        cell.number = n;
      }
      cell.word = "int " + text + "\n";
      return cell;
    }
  }
  if (text.empty()) return cell;
  cell.kind = is_ascii7(text) ? XlsCellValue::text8_cell : XlsCellValue::text16_cell;
  cell.text = std::move(text);
  return cell;
}

XlsCellValue xls_cell_value(const EntryValueBase &value) {
  XlsTimeSerial times;
  return xls_cell_value(value, times);
}

void put_xls_cell(YExcel::ExcelCell &cell, const XlsCellValue &value) {
  switch (value.kind) {
    case XlsCellValue::no_cell:
      return;
    case XlsCellValue::integer_cell:
      cell.set_int(value.integer);
      break;
    case XlsCellValue::number_cell:
      cell.set_double(value.number);
      break;
    case XlsCellValue::text8_cell:
      cell.set_string(value.text.c_str());
      break;
    case XlsCellValue::text16_cell:
      cell.set_wide_string(utf8_to_utf16(value.text).c_str());
      break;
  }
  // XF 0 is the default and is not set.
  if (value.format) cell.set_format(value.format);
}

void write_xls_header(YExcel::ExcelSheet &sheet, const std::vector<std::string> &titles) {
  for (size_t i = 0; i < titles.size(); ++i) {
    YExcel::ExcelCell *cell = sheet.cell(0, int(i));
    // A column beyond the grid has no cell, and neither does any column after it.
    if (!cell) return;
    if (is_ascii7(titles[i]))
      cell->set_string(titles[i].c_str());
    else
      cell->set_wide_string(utf8_to_utf16(titles[i]).c_str());
    // An empty title leaves the cell empty, so the format alone writes nothing.
    cell->set_format(2);
  }
}

bool xls_table_fits(size_t columns, long lines) {
  // Row 0 holds the header, so at most 65535 lines fit in rows 1 to 65535.
  return columns <= size_t(YExcel::sheet_columns) && lines < long(YExcel::sheet_rows);
}

void report_xls_too_large(const std::string &path, void *parent) {
  show_message(parent,
               compose_text(widgets_tr("The table is larger than an XLS sheet holds (65535 rows, 256 columns). "
                                       "Nothing was written to %1."),
                            path),
               dialog_error);
}

void XlsLineSink::line(int number, const std::vector<cH_EntryValueBase> &fields) {
  if (number >= YExcel::sheet_rows) return;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i]) continue;
    const XlsCellValue value = xls_cell_value(*fields[i], times);
    if (value.kind == XlsCellValue::no_cell) continue;
    YExcel::ExcelCell *cell = sheet.cell(number, int(i));
    // The columns go up in order, so the first one beyond the grid ends the line.
    if (!cell) break;
    put_xls_cell(*cell, value);
    line_words += value.word;
  }
  // This write happens even when the line has no words, and then it writes zero bytes.
  words.write(line_words.data(), std::streamsize(line_words.size()));
  line_words.clear();
}
