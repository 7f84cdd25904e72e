#ifndef NORVANE_WIDGETS_XLS_SHAREDSTRINGS_H
#define NORVANE_WIDGETS_XLS_SHAREDSTRINGS_H

// The workbook's shared string table: every text of every cell once, in the form it was set in
// (8-bit or UTF-16: the same ASCII text set both ways is two strings), indexed in order of first
// use. Written as SST with as many CONTINUE records as it needs, and EXTSST.

#include "widgets/xls/biff8_records.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace YExcel {

class SharedStrings {
 public:
  // The index of a text of `length` characters or units (at most cell_text_units, at least 1).
  uint32_t add_8bit(const char *text, size_t length);
  uint32_t add_utf16(const char16_t *text, size_t length);
  size_t size() const { return order.size(); }

  // SST for `references` text cells, its CONTINUE records and EXTSST. Stream offsets count from
  // the start of `out`, which must be the start of the workbook stream.
  void write(RecordWriter &w, uint32_t references) const;

 private:
  // Adds `key`: a string as stored, its flags byte (0 8-bit, 1 UTF-16), then its characters' bytes.
  uint32_t add();

  std::string key;

  std::unordered_map<std::string, uint32_t> index;
  std::vector<const std::string *> order;
};

}  // namespace YExcel

#endif
