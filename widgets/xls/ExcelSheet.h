#ifndef NORVANE_WIDGETS_XLS_EXCELSHEET_H
#define NORVANE_WIDGETS_XLS_EXCELSHEET_H

// A worksheet of the workbook kit and its cells. A cell is made on first use and stays where it is
// for the life of the sheet; an empty cell (a format alone included) writes nothing.

#include "widgets/xls/SharedStrings.h"
#include "widgets/xls/biff8_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace YExcel {

class ExcelCell {
 public:
  enum Kind : uint8_t { empty, integer, number, text };

  // An integer outside RK's 30 bits is written as the number of the same value.
  void set_int(int32_t value);
  void set_double(double value);
  // NUL-terminated; an empty text (or none) empties the cell. Texts beyond cell_text_units are cut.
  void set_string(const char *text);
  void set_wide_string(const char16_t *text);
  // An XF index of the workbook (0 to 20).
  void set_format(int xf_index);

  Kind kind() const { return kind_; }
  int32_t int_value() const { return value.integer; }
  double double_value() const { return value.number; }
  uint32_t string_index() const { return value.string; }
  int format() const { return xf; }

 private:
  friend class ExcelSheet;
  explicit ExcelCell(SharedStrings *strings) : strings(strings) {}

  SharedStrings *strings;
  union {
    int32_t integer;
    double number;
    uint32_t string;
  } value{};
  uint16_t xf = 0;
  Kind kind_ = empty;
};

class ExcelSheet {
 public:
  explicit ExcelSheet(SharedStrings &strings, std::u16string name) : strings(&strings), name_(std::move(name)) {}
  ExcelSheet(const ExcelSheet &) = delete;
  ExcelSheet &operator=(const ExcelSheet &) = delete;

  // Zero-based; null beyond the grid (sheet_rows, sheet_columns). The same cell for every call.
  ExcelCell *cell(int row, int column);

  const std::u16string &name() const { return name_; }
  void rename(std::u16string name) { name_ = std::move(name); }
  // The text cells, each a reference into the shared strings.
  uint32_t text_cells() const;
  // The sheet's substream from its BOF to its EOF, and its length in bytes.
  void write(RecordWriter &w) const;
  size_t stream_size() const;

 private:
  SharedStrings *strings;
  std::u16string name_;
  // The cells in order of first use, in blocks filled up to their capacity, never beyond: a cell
  // never moves. For each row the cell of each column (null: none), room made at once for as
  // many columns as the widest row so far.
  static constexpr size_t block_cells = 4096;
  std::vector<std::vector<ExcelCell>> blocks;
  std::vector<std::vector<ExcelCell *>> rows;
  size_t widest = 0;
};

}  // namespace YExcel

#endif
