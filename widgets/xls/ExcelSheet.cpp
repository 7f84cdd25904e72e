/*
 * Holds the cells of one worksheet and writes its BIFF8 substream. cell() creates cells on demand
 * in fixed-capacity blocks, and each row keeps a vector of pointers into those blocks. Text cells
 * store an index from the book's shared strings. text_cells and stream_size let the book count
 * string references and reserve room before write. write then emits BOF, DIMENSIONS, the cell
 * records in row and column order, WINDOW2 and EOF.
 */
#include "widgets/xls/ExcelSheet.h"

#include "Misc/Check.h"

#include <algorithm>
#include <cstring>

namespace YExcel {

namespace {
size_t units_of(const char16_t *text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}
}  // namespace

void ExcelCell::set_int(int32_t v) {
  // An integer that fits the RK form becomes a 14-byte record. Any other value falls back to an
  // 18-byte NUMBER.
  if (fits_rk_integer(v)) {
    kind_ = integer;
    value.integer = v;
  } else {
    set_double(v);
  }
}

void ExcelCell::set_double(double v) {
  kind_ = number;
  value.number = v;
}

void ExcelCell::set_string(const char *text) {
  // Counted in bytes and capped at cell_text_units. A null or empty text leaves the cell empty and
  // adds no shared string.
  const size_t length = text ? std::min(std::strlen(text), cell_text_units) : 0;
  if (length == 0) {
    kind_ = empty;
    return;
  }
  kind_ = ExcelCell::text;
  value.string = strings->add_8bit(text, length);
}

void ExcelCell::set_wide_string(const char16_t *text) {
  const size_t length = text ? utf16_cut(text, units_of(text), cell_text_units) : 0;
  if (length == 0) {
    kind_ = empty;
    return;
  }
  kind_ = ExcelCell::text;
  value.string = strings->add_utf16(text, length);
}

void ExcelCell::set_format(int xf_index) {
  ADN_CHECK(xf_index >= 0 && xf_index <= 20);
  xf = uint16_t(xf_index);
}

ExcelCell *ExcelSheet::cell(int row, int column) {
  if (row < 0 || row >= sheet_rows || column < 0 || column >= sheet_columns) return nullptr;
  if (size_t(row) >= rows.size()) rows.resize(size_t(row) + 1);
  std::vector<ExcelCell *> &line = rows[size_t(row)];
  if (size_t(column) >= line.size()) {
    widest = std::max(widest, size_t(column) + 1);
    // Reserving up to the widest column seen so far lets a row grow once to the sheet's width
    // rather than by repeated doubling.
    if (line.capacity() < widest) line.reserve(widest);
    line.resize(size_t(column) + 1, nullptr);
  }
  ExcelCell *&c = line[size_t(column)];
  if (!c) {
    // A full block is never grown: a new one is started instead. Reallocating would move cells
    // that the row pointers still refer to.
    if (blocks.empty() || blocks.back().size() == blocks.back().capacity()) {
      blocks.emplace_back();
      blocks.back().reserve(block_cells);
    }
    blocks.back().push_back(ExcelCell(strings));
    c = &blocks.back().back();
  }
  return c;
}

uint32_t ExcelSheet::text_cells() const {
  uint32_t n = 0;
  for (const std::vector<ExcelCell> &block : blocks)
    for (const ExcelCell &c : block) n += c.kind() == ExcelCell::text;
  return n;
}

size_t ExcelSheet::stream_size() const {
  // BOF, DIMENSIONS, WINDOW2 and EOF, then the cells' records.
  size_t n = 20 + 18 + 22 + 4;
  for (const std::vector<ExcelCell> &block : blocks) {
    for (const ExcelCell &c : block) {
      switch (c.kind()) {
        case ExcelCell::empty:
          break;
        case ExcelCell::integer:
        case ExcelCell::text:
          n += 14;
          break;
        case ExcelCell::number:
          n += 18;
          break;
      }
    }
  }
  return n;
}

void ExcelSheet::write(RecordWriter &w) const {
  biff8::bof(w, biff8::worksheet);

  uint32_t first_row = 0, end_row = 0;
  // first_column starts at sheet_columns so the first non-empty cell lowers it.
  uint16_t first_column = sheet_columns, end_column = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (!rows[r][c] || rows[r][c]->kind() == ExcelCell::empty) continue;
      // end_row stays 0 until the first non-empty cell, so only that cell sets first_row.
      if (end_row == 0) first_row = uint32_t(r);
      end_row = uint32_t(r + 1);
      first_column = std::min(first_column, uint16_t(c));
      end_column = std::max(end_column, uint16_t(c + 1));
    }
  }
  // A sheet with no non-empty cell writes 0 for every bound. Example: cells only at (2,3) and
  // (5,1) give rows 2 to 6 and columns 1 to 4.
  biff8::dimensions(w, first_row, end_row, end_row ? first_column : 0, end_column);

  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const ExcelCell *cell = rows[r][c];
      if (!cell) continue;
      const uint16_t row = uint16_t(r), column = uint16_t(c), xf = uint16_t(cell->format());
      switch (cell->kind()) {
        // An empty cell still exists in its row but writes no record, matching stream_size.
        case ExcelCell::empty:
          break;
        case ExcelCell::integer:
          biff8::rk_integer(w, row, column, xf, cell->int_value());
          break;
        case ExcelCell::number:
          biff8::number(w, row, column, xf, cell->double_value());
          break;
        case ExcelCell::text:
          biff8::labelsst(w, row, column, xf, cell->string_index());
          break;
      }
    }
  }

  // WINDOW2 and EOF close the substream after the cells.
  biff8::window2(w);
  biff8::eof(w);
}

}  // namespace YExcel
