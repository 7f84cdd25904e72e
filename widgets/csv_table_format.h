#ifndef NORVANE_WIDGETS_CSV_TABLE_FORMAT_H
#define NORVANE_WIDGETS_CSV_TABLE_FORMAT_H

// The CSV form of an exported table: UTF-8 as the cells hold it, no byte-order mark, ";" between
// fields, CR LF after every line (the last one too), so that a new export reads like the exports users
// already keep. Only a field that holds ";", a double quote or a line break is quoted (csv_field).

#include "widgets/table_row_walk.h"

#include <ostream>
#include <string>
#include <vector>

// The titles with their line feeds dropped (a carriage return stays), each as a field, joined by ";".
std::string csv_header_line(const std::vector<std::string> &titles);
// The cells' texts, each as a field, joined by ";".
std::string csv_line(const std::vector<cH_EntryValueBase> &fields);

// The walk's lines into a stream in that form.
class CsvLineSink : public TableLineSink {
 public:
  explicit CsvLineSink(std::ostream &os) : os(os) {}
  void line(int number, const std::vector<cH_EntryValueBase> &fields) override;

 private:
  std::ostream &os;
};

#endif
