#include "widgets/xls/biff8_records.h"

#include "Misc/Check.h"

#include <cstring>

namespace YExcel {

size_t utf16_cut(const char16_t *text, size_t units, size_t limit) {
  if (units <= limit) return units;
  // A high surrogate at the cut would lose its partner.
  return limit > 0 && text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF ? limit - 1 : limit;
}

void RecordWriter::begin(uint16_t id) {
  start = out.size();
  u16(id);
  u16(0);
}

void RecordWriter::end() {
  const size_t length = out.size() - start - 4;
  ADN_CHECK(length <= max_payload);
  out[start + 2] = uint8_t(length);
  out[start + 3] = uint8_t(length >> 8);
}

void RecordWriter::u16(uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void RecordWriter::u32(uint32_t v) {
  u16(uint16_t(v));
  u16(uint16_t(v >> 16));
}

void RecordWriter::f64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  u32(uint32_t(bits));
  u32(uint32_t(bits >> 32));
}

void RecordWriter::bytes(const void *data, size_t n) {
  const uint8_t *p = static_cast<const uint8_t *>(data);
  out.insert(out.end(), p, p + n);
}

void RecordWriter::patch_u32(size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}

namespace biff8 {

namespace {
void utf16_le(RecordWriter &w, const char16_t *text, size_t units) {
  for (size_t i = 0; i < units; ++i) w.u16(text[i]);
}

void cell_header(RecordWriter &w, uint16_t id, uint16_t row, uint16_t column, uint16_t xf_index) {
  w.begin(id);
  w.u16(row);
  w.u16(column);
  w.u16(xf_index);
}
}  // namespace

void bof(RecordWriter &w, Substream type) {
  w.begin(id_bof);
  w.u16(0x0600);  // BIFF8
  w.u16(type);
  w.u16(0x0DBB);  // build and year of the writing application, as Excel 97 writes them
  w.u16(0x07CC);
  w.u32(0);       // file history
  w.u32(0x06);    // lowest BIFF version that can read it
  w.end();
}

void eof(RecordWriter &w) {
  w.begin(id_eof);
  w.end();
}

void codepage_utf16(RecordWriter &w) {
  w.begin(id_codepage);
  w.u16(1200);
  w.end();
}

void window1(RecordWriter &w) {
  w.begin(id_window1);
  w.u16(0x0168);  // position and size in twips
  w.u16(0x001E);
  w.u16(0x4000);
  w.u16(0x2000);
  w.u16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
  w.u16(0);       // active sheet
  w.u16(0);       // first visible tab
  w.u16(1);       // selected sheets
  w.u16(0x0258);  // tab bar width ratio
  w.end();
}

void font(RecordWriter &w, uint16_t weight) {
  static const char name[] = "Arial";
  w.begin(id_font);
  w.u16(200);     // twips
  w.u16(0);       // options
  w.u16(0x7FFF);  // automatic colour
  w.u16(weight);
  w.u16(0);       // escapement
  w.u8(0);        // underline
  w.u8(0);        // family
  w.u8(0);        // character set
  w.u8(0);
  w.u8(uint8_t(sizeof name - 1));
  w.u8(0);        // 8-bit characters
  w.bytes(name, sizeof name - 1);
  w.end();
}

void xf(RecordWriter &w, const XfFields &f) {
  w.begin(id_xf);
  w.u16(f.font);
  w.u16(f.format);
  w.u16(f.type);
  w.u8(0x20);     // aligned bottom, general horizontal alignment
  w.u8(0);        // rotation
  w.u8(0);        // indent, shrink, reading order
  w.u8(f.used);
  w.u32(f.border);
  w.u32(f.colour1);
  w.u16(f.colour2);
  w.end();
}

void builtin_style(RecordWriter &w, uint16_t xf_index, uint8_t style) {
  w.begin(id_style);
  w.u16(uint16_t(0x8000 | xf_index));
  w.u8(style);
  w.u8(0xFF);     // no outline level
  w.end();
}

size_t boundsheet(RecordWriter &w, const std::u16string &name) {
  const size_t units = utf16_cut(name.data(), name.size(), sheet_name_units);
  w.begin(id_boundsheet);
  const size_t position_field = w.position();
  w.u32(0);
  w.u8(0);        // visible
  w.u8(0);        // worksheet
  w.u8(uint8_t(units));
  w.u8(1);        // UTF-16
  utf16_le(w, name.data(), units);
  w.end();
  return position_field;
}

void dimensions(RecordWriter &w, uint32_t first_row, uint32_t end_row, uint16_t first_column, uint16_t end_column) {
  w.begin(id_dimensions);
  w.u32(first_row);
  w.u32(end_row);
  w.u16(first_column);
  w.u16(end_column);
  w.u16(0);
  w.end();
}

void window2(RecordWriter &w) {
  w.begin(id_window2);
  w.u16(0x06B6);  // grid lines, headings, zeros, automatic grid colour, outline symbols, selected, shown
  w.u16(0);       // top row
  w.u16(0);       // left column
  w.u16(0x40);    // grid colour: automatic
  w.u16(0);
  w.u16(0);       // zoom of the page break preview: default
  w.u16(0);       // zoom of the normal view: default
  w.u32(0);
  w.end();
}

void rk_integer(RecordWriter &w, uint16_t row, uint16_t column, uint16_t xf_index, int32_t n) {
  ADN_CHECK(fits_rk_integer(n));
  cell_header(w, id_rk, row, column, xf_index);
  w.u32((uint32_t(n) << 2) | 2);
  w.end();
}

void number(RecordWriter &w, uint16_t row, uint16_t column, uint16_t xf_index, double v) {
  cell_header(w, id_number, row, column, xf_index);
  w.f64(v);
  w.end();
}

void labelsst(RecordWriter &w, uint16_t row, uint16_t column, uint16_t xf_index, uint32_t string_index) {
  cell_header(w, id_labelsst, row, column, xf_index);
  w.u32(string_index);
  w.end();
}

}  // namespace biff8
}  // namespace YExcel
