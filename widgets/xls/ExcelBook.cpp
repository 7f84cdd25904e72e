#include "widgets/xls/ExcelBook.h"

#include "Misc/created_file.h"
#include "widgets/xls/compound_file.h"

#include "Misc/Check.h"
#include "win32_utf8.h"

#include <cerrno>
#include <cstdio>

namespace YExcel {

namespace {

// The cell formats, in index order; the ones not listed carry the defaults.
biff8::XfFields format(int index) {
  biff8::XfFields f;
  if (index < 1 || index > 4) return f;
  f.type = 0x0001;  // a cell format, locked, on style 0
  switch (index) {
    case 1:
      f.used = 0x40;           // background
      f.colour1 = 0x04000000;  // solid fill pattern
      f.colour2 = 0x0005;      // pattern colour
      break;
    case 2:
      f.font = 1;
      f.used = 0x08;
      break;
    case 3:
      f.used = 0x20;
      f.border = 0x00006000;  // double bottom line
      break;
    case 4:
      f.format = 22;  // m/d/yy h:mm
      f.used = 0x04;
      break;
  }
  return f;
}

void formats(RecordWriter &w) {
  for (int i = 0; i < 4; ++i) biff8::font(w, i == 1 ? 700 : 400);
  for (int i = 0; i < 21; ++i) biff8::xf(w, format(i));
  // Comma, Comma [0], Currency, Currency [0], Normal, Percent.
  static const struct {
    uint16_t xf;
    uint8_t style;
  } styles[] = {{0x10, 3}, {0x11, 6}, {0x12, 4}, {0x13, 7}, {0x00, 0}, {0x14, 5}};
  for (const auto &s : styles) biff8::builtin_style(w, s.xf, s.style);
}

}  // namespace

void ExcelBook::new_book(int count) {
  strings = SharedStrings();
  sheets.clear();
  for (int i = 0; i < count; ++i)
    sheets.push_back(std::make_unique<ExcelSheet>(strings, utf8_to_utf16("Sheet" + std::to_string(i + 1))));
}

bool ExcelBook::rename_sheet(int index, const char16_t *name) {
  ExcelSheet *s = sheet(index);
  if (!s || !name) return false;
  std::u16string text(name);
  text.resize(utf16_cut(text.data(), text.size(), sheet_name_units));
  s->rename(std::move(text));
  return true;
}

ExcelSheet *ExcelBook::sheet(int index) {
  return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)].get() : nullptr;
}

std::vector<uint8_t> ExcelBook::workbook_stream() const {
  Bytes out;
  RecordWriter w(out);
  biff8::bof(w, biff8::workbook_globals);
  biff8::codepage_utf16(w);
  biff8::window1(w);
  formats(w);
  std::vector<size_t> positions;
  for (const auto &s : sheets) positions.push_back(biff8::boundsheet(w, s->name()));
  uint32_t references = 0;
  for (const auto &s : sheets) references += s->text_cells();
  strings.write(w, references);
  biff8::eof(w);
  // The sheets hold most of a large workbook: room for them at once, not by doubling.
  size_t size = out.size();
  for (const auto &s : sheets) size += s->stream_size();
  out.reserve(size);
  for (size_t i = 0; i < sheets.size(); ++i) {
    w.patch_u32(positions[i], uint32_t(out.size()));
    sheets[i]->write(w);
  }
  ADN_CHECK(out.size() == size);
  return out;
}

bool ExcelBook::save_as(const char *utf8path) {
  const std::vector<uint8_t> stream = workbook_stream();
  std::FILE *file = open_regular_stream(utf8path, error);
  if (!file) return false;
  const CreatedFile created(fileno(file));
  error = write_compound_file(file, utf8path, "Workbook", stream);
  if (std::fflush(file) != 0 && !error) error = errno;
  // Some file systems report a failed write only at the close.
  if (std::fclose(file) != 0 && !error) error = errno;
  if (error) created.remove_at(utf8path);
  return error == 0;
}

}  // namespace YExcel
