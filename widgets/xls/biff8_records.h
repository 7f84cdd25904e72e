#ifndef NORVANE_WIDGETS_XLS_BIFF8_RECORDS_H
#define NORVANE_WIDGETS_XLS_BIFF8_RECORDS_H

// The BIFF8 records of the workbook kit, appended to a workbook stream in memory. Every field is
// little-endian; a record is its id, its payload length and the payload (at most 8224 bytes).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace YExcel {

typedef std::vector<uint8_t> Bytes;

// The grid of a BIFF8 sheet.
const int sheet_rows = 65536;
const int sheet_columns = 256;
// The longest text a cell holds, and the longest sheet name BOUNDSHEET holds, in UTF-16 units.
const size_t cell_text_units = 32767;
const size_t sheet_name_units = 255;

// How many of the first `units` units of a text stay below `limit`, without parting a surrogate pair.
size_t utf16_cut(const char16_t *text, size_t units, size_t limit);

// The integers RK holds exactly in its integer form (30 bits, signed).
inline bool fits_rk_integer(int64_t n) { return n >= -(int64_t(1) << 29) && n < (int64_t(1) << 29); }

class RecordWriter {
 public:
  static const size_t max_payload = 8224;

  explicit RecordWriter(Bytes &out) : out(out) {}
  // The record header with the length left open until end().
  void begin(uint16_t id);
  void end();
  // Room left in the open record.
  size_t room() const { return max_payload - (out.size() - start - 4); }
  // The stream offset of the open record's header, and of the next byte.
  size_t record_start() const { return start; }
  size_t position() const { return out.size(); }

  void u8(uint8_t v) { out.push_back(v); }
  void u16(uint16_t v);
  void u32(uint32_t v);
  void f64(double v);
  void bytes(const void *data, size_t n);
  // Overwrites a 32-bit field written earlier.
  void patch_u32(size_t at, uint32_t v);

 private:
  Bytes &out;
  size_t start = 0;
};

namespace biff8 {

enum RecordId : uint16_t {
  id_eof = 0x000A,
  id_continue = 0x003C,
  id_window1 = 0x003D,
  id_codepage = 0x0042,
  id_font = 0x0031,
  id_boundsheet = 0x0085,
  id_sst = 0x00FC,
  id_labelsst = 0x00FD,
  id_xf = 0x00E0,
  id_extsst = 0x00FF,
  id_dimensions = 0x0200,
  id_number = 0x0203,
  id_window2 = 0x023E,
  id_rk = 0x027E,
  id_style = 0x0293,
  id_bof = 0x0809
};

enum Substream : uint16_t { workbook_globals = 0x0005, worksheet = 0x0010 };

// Cell format fields that differ between the kit's XF records.
struct XfFields {
  uint16_t font = 0;
  uint16_t format = 0;
  uint16_t type = 0xFFF5;  // a style format, locked
  uint8_t used = 0;        // the attributes this format sets itself
  uint32_t border = 0;
  uint32_t colour1 = 0;
  uint16_t colour2 = 0x20C0;
};

void bof(RecordWriter &w, Substream type);
void eof(RecordWriter &w);
void codepage_utf16(RecordWriter &w);
void window1(RecordWriter &w);
// Arial, 10 point, automatic colour.
void font(RecordWriter &w, uint16_t weight);
void xf(RecordWriter &w, const XfFields &f);
void builtin_style(RecordWriter &w, uint16_t xf_index, uint8_t style);
// The sheet's name stored in UTF-16 (cut to sheet_name_units). Gives the stream offset of the field
// that takes the position of the sheet's BOF.
size_t boundsheet(RecordWriter &w, const std::u16string &name);
// Rows and columns in use: first and one past the last (all 0 for an empty sheet).
void dimensions(RecordWriter &w, uint32_t first_row, uint32_t end_row, uint16_t first_column, uint16_t end_column);
void window2(RecordWriter &w);
// RK in its integer form; n must fit it.
void rk_integer(RecordWriter &w, uint16_t row, uint16_t column, uint16_t xf_index, int32_t n);
void number(RecordWriter &w, uint16_t row, uint16_t column, uint16_t xf_index, double v);
void labelsst(RecordWriter &w, uint16_t row, uint16_t column, uint16_t xf_index, uint32_t string_index);

}  // namespace biff8
}  // namespace YExcel

#endif
