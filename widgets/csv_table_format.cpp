/*
 * Builds the CSV text of an exported table field by field with csv_field: a header line from the
 * titles and one line per row from the cells, and CsvLineSink writes each row the walk hands it
 * straight to its stream.
 */
#include "widgets/csv_table_format.h"

#include "Misc/csv_field.h"

#include <algorithm>

namespace {
const char line_end[] = "\r\n";
const char separator = ';';
}

std::string csv_header_line(const std::vector<std::string> &titles) {
  std::string line;
  for (size_t i = 0; i < titles.size(); ++i) {
    if (i > 0) line += separator;
    std::string title = titles[i];
    title.erase(std::remove(title.begin(), title.end(), '\n'), title.end());
    line += csv_field(title, separator);
  }
  return line + line_end;
}

std::string csv_line(const std::vector<cH_EntryValueBase> &fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    // A null cell still keeps its place, so cells a, null, b give "a;;b" and CR LF.
    if (fields[i]) line += csv_field(fields[i]->text(), separator);
  }
  return line + line_end;
}

void CsvLineSink::line(int, const std::vector<cH_EntryValueBase> &fields) { os << csv_line(fields); }
