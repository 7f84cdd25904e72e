// The workbook kit on its own: its cells, a whole workbook as an outside record walker, xlrd and
// LibreOffice read it, the compound file around small and large streams, and saves that fail.

#include "widgets/xls/ExcelBook.h"

#include "biff_stream.h"
#include "export_targets.h"
#include "export_test_files.h"
#include "xls_oracles.h"

#include "win32_utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <sys/stat.h>

using biff_test::Record;
using biff_test::ids;
using biff_test::records;
using biff_test::u16_at;
using biff_test::u32_at;
using export_test::exists;
using export_test::read_file;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Every kind of cell, an empty title, texts in both forms, as the export makes them.
void prototype(YExcel::ExcelBook &book) {
  book.new_book(1);
  ASSERT_TRUE(book.rename_sheet(0, u"fastener_data_list"));
  YExcel::ExcelSheet &s = *book.sheet(0);
  const char *ascii_titles[] = {"ID", nullptr, "", "Torque", "Time", "Big"};
  for (int c = 0; c < 6; ++c) {
    if (c == 1)
      s.cell(0, c)->set_wide_string(u"Name\u21d3");
    else
      s.cell(0, c)->set_string(ascii_titles[c]);
    s.cell(0, c)->set_format(2);
  }
  s.cell(1, 0)->set_int(536870911);
  s.cell(1, 1)->set_wide_string(u"Grad\u00b0 \u00e4");
  s.cell(1, 3)->set_double(12.340000000000002);
  s.cell(1, 4)->set_double(40179.5);
  s.cell(1, 4)->set_format(4);
  s.cell(1, 5)->set_double(536870912);
  s.cell(2, 0)->set_int(-536870912);
  s.cell(2, 1)->set_string("007");
  s.cell(2, 3)->set_string("12,3");
  s.cell(2, 4)->set_double(40179.5);
  s.cell(2, 4)->set_format(4);
  s.cell(2, 5)->set_wide_string(u"smile \U0001F600");
}

// The records of one sheet's substream (the first by default).
std::vector<Record> sheet_records(const YExcel::ExcelBook &book, size_t sheet = 0) {
  const std::vector<uint8_t> stream = book.workbook_stream();
  std::vector<size_t> starts;
  for (const Record &r : records(stream))
    if (r.id == 0x0085) starts.push_back(u32_at(r.payload, 0));
  return records(std::vector<uint8_t>(stream.begin() + long(starts.at(sheet)), stream.end()));
}

std::vector<Record> cell_records(const std::vector<Record> &sheet) {
  std::vector<Record> cells;
  for (const Record &r : sheet)
    if (r.id != 0x0809 && r.id != 0x0200 && r.id != 0x023E && r.id != 0x000A) cells.push_back(r);
  return cells;
}

// The first string of the shared string table: its length and flags.
std::pair<uint16_t, uint8_t> first_string(const YExcel::ExcelBook &book) {
  for (const Record &r : records(book.workbook_stream()))
    if (r.id == 0x00FC) return {u16_at(r.payload, 8), r.payload.at(10)};
  return {0, 0xFF};
}

// A save under a file-size limit of `bytes`: its result, its reason, and whether it left the file.
std::string save_limited(YExcel::ExcelBook &book, const std::string &path, rlim_t bytes) {
  return export_test::in_child_with_file_limit(bytes, [&] {
    const bool saved = book.save_as(path.c_str());
    return std::string(saved ? "saved" : "failed") + ": " + std::strerror(book.save_error()) +
           (exists(path) ? ", the file left" : "");
  });
}

}  // namespace

TEST(ExcelKitCells, OneCellPerPlaceAndNoneBeyondTheGrid) {
  YExcel::ExcelBook book;
  book.new_book(1);
  YExcel::ExcelSheet &s = *book.sheet(0);
  YExcel::ExcelCell *first = s.cell(3, 2);
  first->set_int(7);
  // Many more cells, rows and columns made after it move nothing.
  for (int r = 0; r < 300; ++r)
    for (int c = 0; c < 20; ++c) s.cell(r, c * 13);
  EXPECT_EQ(s.cell(3, 2), first);
  EXPECT_EQ(first->int_value(), 7);
  EXPECT_NE(s.cell(65535, 255), nullptr);
  struct Place {
    int row, column;
  } outside[] = {{65536, 0}, {0, 256}, {-1, 0}, {0, -1}};
  for (const Place &p : outside) EXPECT_EQ(s.cell(p.row, p.column), nullptr) << p.row << "," << p.column;
  EXPECT_EQ(book.sheet(1), nullptr);
  EXPECT_EQ(book.sheet(-1), nullptr);
  EXPECT_FALSE(book.rename_sheet(1, u"x"));
  EXPECT_FALSE(book.rename_sheet(0, nullptr));
}

// An empty text empties the cell, a format alone writes nothing, and the dimensions count only
// the cells written.
TEST(ExcelKitCells, EmptyCellsWriteNoRecord) {
  YExcel::ExcelBook book;
  book.new_book(1);
  YExcel::ExcelSheet &s = *book.sheet(0);
  s.cell(0, 0)->set_format(2);
  s.cell(1, 1)->set_string("");
  s.cell(1, 2)->set_wide_string(u"");
  s.cell(1, 3)->set_string(nullptr);
  s.cell(1, 4)->set_double(1.5);
  s.cell(1, 4)->set_string("");
  s.cell(2, 5)->set_int(1);
  s.cell(2, 5)->set_format(4);
  s.cell(3, 7)->set_string("x");
  s.cell(9, 9)->set_format(2);
  const auto sheet = sheet_records(book);
  EXPECT_THAT(ids(sheet), ElementsAre(0x0809, 0x0200, 0x027E, 0x00FD, 0x023E, 0x000A));
  EXPECT_EQ(biff_test::hex(sheet[1].payload), "02 00 00 00 04 00 00 00 05 00 08 00 00 00");
  EXPECT_EQ(biff_test::hex(sheet[2].payload), "02 00 05 00 04 00 06 00 00 00") << "the integer keeps XF 4";

  YExcel::ExcelBook empty;
  empty.new_book(1);
  empty.sheet(0)->cell(5, 5)->set_format(2);
  EXPECT_EQ(biff_test::hex(sheet_records(empty)[1].payload), "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(ExcelKitCells, IntegersBeyondRkAreNumbersOfTheSameValue) {
  YExcel::ExcelBook book;
  book.new_book(1);
  const int32_t values[] = {536870911, -536870912, 536870912, -536870913, INT32_MAX, INT32_MIN, 0};
  for (int i = 0; i < 7; ++i) book.sheet(0)->cell(i, 0)->set_int(values[i]);
  book.sheet(0)->cell(7, 0)->set_double(3.0);
  const auto cells = cell_records(sheet_records(book));
  ASSERT_EQ(cells.size(), 8u);
  const uint16_t expected[] = {0x027E, 0x027E, 0x0203, 0x0203, 0x0203, 0x0203, 0x027E, 0x0203};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(cells[i].id, expected[i]) << i;
  double read_back;
  std::memcpy(&read_back, cells[3].payload.data() + 6, 8);
  EXPECT_EQ(read_back, -536870913.0);
}

TEST(ExcelKitCells, LongTextsAreCutWithoutPartingAPair) {
  struct Case {
    const char *what;
    std::u16string wide;
    std::string ascii;
    uint16_t kept;
  } cases[] = {
      {"8-bit", u"", std::string(40000, 'a'), 32767},
      {"UTF-16", std::u16string(40000, u'\u00e4'), "", 32767},
      {"a pair across the limit", std::u16string(32766, u'a') + u"\U0001F600", "", 32766},
      {"a pair just inside", std::u16string(32765, u'a') + u"\U0001F600b", "", 32767},
  };
  for (const Case &c : cases) {
    YExcel::ExcelBook book;
    book.new_book(1);
    if (c.ascii.empty())
      book.sheet(0)->cell(0, 0)->set_wide_string(c.wide.c_str());
    else
      book.sheet(0)->cell(0, 0)->set_string(c.ascii.c_str());
    EXPECT_EQ(first_string(book).first, c.kept) << c.what;
    EXPECT_EQ(first_string(book).second, c.ascii.empty() ? 1 : 0) << c.what;
  }

  // The sheet name: as given, up to 255 units.
  YExcel::ExcelBook book;
  book.new_book(1);
  for (const auto &name : {std::u16string(300, u'n'), std::u16string(254, u'n') + u"\U0001F600",
                           std::u16string(u"[a:b]*?/\\ \u00e4")}) {
    ASSERT_TRUE(book.rename_sheet(0, name.c_str()));
    const size_t kept = std::min<size_t>(name.size(), name.size() == 256 ? 254 : 255);
    EXPECT_EQ(book.sheet(0)->name(), name.substr(0, kept));
    for (const Record &r : records(book.workbook_stream())) {
      if (r.id == 0x0085) {
        EXPECT_EQ(r.payload.at(6), kept);
      }
    }
  }
}

// The globals from BOF to EOF, then each sheet's substream, which its BOUNDSHEET points at.
TEST(ExcelBookStream, GlobalsThenSheetsInOrder) {
  YExcel::ExcelBook book;
  prototype(book);
  const std::vector<uint8_t> stream = book.workbook_stream();
  const auto rs = records(stream);
  std::vector<uint16_t> expected = {0x0809, 0x0042, 0x003D};
  expected.insert(expected.end(), 4, 0x0031);
  expected.insert(expected.end(), 21, 0x00E0);
  expected.insert(expected.end(), 6, 0x0293);
  for (uint16_t id : {0x0085, 0x00FC, 0x00FF, 0x000A, 0x0809, 0x0200}) expected.push_back(id);
  for (uint16_t id : {0x00FD, 0x00FD, 0x00FD, 0x00FD, 0x00FD, 0x027E, 0x00FD, 0x0203, 0x0203, 0x0203, 0x027E, 0x00FD,
                      0x00FD, 0x0203, 0x00FD, 0x023E, 0x000A})
    expected.push_back(id);
  EXPECT_EQ(ids(rs), expected);
  EXPECT_EQ(rs.back().offset + 4, stream.size());
  EXPECT_EQ(u32_at(rs[34].payload, 0), rs[38].offset) << "BOUNDSHEET points at the sheet's BOF";

  YExcel::ExcelBook two;
  two.new_book(2);
  two.sheet(0)->cell(0, 0)->set_string("a");
  two.sheet(1)->cell(0, 0)->set_string("a");
  two.sheet(1)->cell(1, 0)->set_string("b");
  const std::vector<uint8_t> both = two.workbook_stream();
  std::vector<std::string> names;
  for (const Record &r : records(both)) {
    if (r.id == 0x00FC) {
      EXPECT_EQ(biff_test::hex({r.payload.begin(), r.payload.begin() + 8}), "03 00 00 00 02 00 00 00");
    }
    if (r.id != 0x0085) continue;
    names.push_back(std::string(r.payload.begin() + 8, r.payload.end()));
    EXPECT_EQ(u16_at(both, u32_at(r.payload, 0)), 0x0809);
    EXPECT_EQ(u16_at(both, u32_at(r.payload, 0) + 6), 0x0010);
  }
  EXPECT_THAT(names, ElementsAre(std::string("S\0h\0e\0e\0t\0001\0", 12), std::string("S\0h\0e\0e\0t\0002\0", 12)));
}

// A stream below 4096 bytes lives in the compound file's mini stream.
TEST(ExcelBookOracles, SmallWorkbookAsTheWalkerAndXlrdReadIt) {
  TempDir dir;
  YExcel::ExcelBook book;
  prototype(book);
  const std::string path = dir.file("small.xls");
  ASSERT_TRUE(book.save_as(path.c_str()));
  EXPECT_EQ(book.save_error(), 0);
  EXPECT_LT(book.workbook_stream().size(), 4096u);
  EXPECT_EQ(xls_oracle::walker_records(path),
            "container: version 3, sector 512, FAT 1, DIFAT 0, stream 1165 bytes\n"
            "FONT 4 XF 21 STYLE 6 BOUNDSHEET 1 DATEMODE absent\n"
            " FONT height=200 opt=0 icv=0x7FFF weight=400 'Arial'\n"
            " FONT height=200 opt=0 icv=0x7FFF weight=700 'Arial'\n"
            " FONT height=200 opt=0 icv=0x7FFF weight=400 'Arial'\n"
            " FONT height=200 opt=0 icv=0x7FFF weight=400 'Arial'\n"
            " XF5-20 equal to XF0: True\n"
            " XF0 font=0 fmt=0 type=0xFFF5 align=0x20 used=0x00 border=0x00000000 col1=0x00000000 col2=0x20C0\n"
            " XF1 font=0 fmt=0 type=0x0001 align=0x20 used=0x40 border=0x00000000 col1=0x04000000 col2=0x0005\n"
            " XF2 font=1 fmt=0 type=0x0001 align=0x20 used=0x08 border=0x00000000 col1=0x00000000 col2=0x20C0\n"
            " XF3 font=0 fmt=0 type=0x0001 align=0x20 used=0x20 border=0x00006000 col1=0x00000000 col2=0x20C0\n"
            " XF4 font=0 fmt=22 type=0x0001 align=0x20 used=0x04 border=0x00000000 col1=0x00000000 col2=0x20C0\n"
            "sheet 'fastener_data_list', BOF at 875, right after the globals: True\n"
            "globals: 0809 0042 003D 0031 00E0 0293 0085 00FC 00FF 000A\n"
            "SST total=9 unique=9 CONTINUE=0\n"
            "EXTSST offsets ok\n"
            "unexpected cell records: none\n"
            " r0 c0 SST-8bit  xf=2 'ID'\n"
            " r0 c1 SST-utf16 xf=2 'Name⇓'\n"
            " r0 c3 SST-8bit  xf=2 'Torque'\n"
            " r0 c4 SST-8bit  xf=2 'Time'\n"
            " r0 c5 SST-8bit  xf=2 'Big'\n"
            " r1 c0 RK-int    xf=0 536870911\n"
            " r1 c1 SST-utf16 xf=0 'Grad° ä'\n"
            " r1 c3 NUMBER    xf=0 12.340000000000002\n"
            " r1 c4 NUMBER    xf=4 40179.5\n"
            " r1 c5 NUMBER    xf=0 536870912.0\n"
            " r2 c0 RK-int    xf=0 -536870912\n"
            " r2 c1 SST-8bit  xf=0 '007'\n"
            " r2 c3 SST-8bit  xf=0 '12,3'\n"
            " r2 c4 NUMBER    xf=4 40179.5\n"
            " r2 c5 SST-utf16 xf=0 'smile 😀'\n");
  EXPECT_EQ(xls_oracle::xlrd_cells(path),
            "sheets ['fastener_data_list'], datemode 0, fonts 4, xfs 21\n"
            "XF2 font 'Arial' 200 weight 700\n"
            "XF4 format 'm/d/yy h:mm'\n"
            "rows 3, columns 6, date 2, number 4, text 9\n"
            "r0 c0 text xf=2 'ID'\n"
            "r0 c1 text xf=2 'Name⇓'\n"
            "r0 c3 text xf=2 'Torque'\n"
            "r0 c4 text xf=2 'Time'\n"
            "r0 c5 text xf=2 'Big'\n"
            "r1 c0 number xf=0 536870911.0\n"
            "r1 c1 text xf=0 'Grad° ä'\n"
            "r1 c3 number xf=0 12.340000000000002\n"
            "r1 c4 date xf=4 40179.5 (2010, 1, 1, 12, 0, 0)\n"
            "r1 c5 number xf=0 536870912.0\n"
            "r2 c0 number xf=0 -536870912.0\n"
            "r2 c1 text xf=0 '007'\n"
            "r2 c3 text xf=0 '12,3'\n"
            "r2 c4 date xf=4 40179.5 (2010, 1, 1, 12, 0, 0)\n"
            "r2 c5 text xf=0 'smile 😀'\n");
}

// Strings of 9000 characters, three 8-bit and four UTF-16, among three thousand short ones: the table goes on
// in CONTINUE records and every string reads back whole.
namespace {

// The sheet of long strings; returns the CSV LibreOffice should read from it.
std::string long_strings(YExcel::ExcelBook &book) {
  book.new_book(1);
  YExcel::ExcelSheet &s = *book.sheet(0);
  std::u16string wide;
  std::string wide_utf8;
  for (int i = 0; i < 9000; ++i) {
    wide += i % 3 == 0 ? u'\u00e4' : i % 3 == 1 ? u'\u21d3' : u'z';
    wide_utf8 += i % 3 == 0 ? "\u00e4" : i % 3 == 1 ? "\u21d3" : "z";
  }
  std::string expected_csv;
  for (int r = 0; r < 3003; ++r) {
    const std::string a = r % 1000 == 1 ? std::string(9000, char('a' + r % 26)) : "s" + std::to_string(r);
    s.cell(r, 0)->set_string(a.c_str());
    expected_csv += a + ";";
    if (r % 1000 == 2) {
      const char16_t last = char16_t(u'0' + r / 1000);
      s.cell(r, 1)->set_wide_string((wide + last).c_str());
      expected_csv += wide_utf8 + char(last);
    }
    expected_csv += "\n";
  }
  return expected_csv;
}

}  // namespace

TEST(ExcelBookOracles, SharedStringsAcrossContinueRecords) {
  TempDir dir;
  YExcel::ExcelBook book;
  long_strings(book);
  const std::string path = dir.file("strings.xls");
  ASSERT_TRUE(book.save_as(path.c_str()));
  const std::string walked = xls_oracle::walker_records(path, 4);
  EXPECT_THAT(walked, HasSubstr("SST total=3007 unique=3007 CONTINUE=15\n"));
  EXPECT_THAT(walked, HasSubstr("EXTSST offsets ok\n"));
  EXPECT_THAT(walked, HasSubstr(" r1 c0 SST-8bit  xf=0 'bbbbbbbbbb"));
  EXPECT_THAT(walked, HasSubstr(" r2 c1 SST-utf16 xf=0 'ä⇓zä⇓z"));
  EXPECT_THAT(xls_oracle::xlrd_cells(path, 0), HasSubstr("rows 3003, columns 2, text 3007\n"));
}

// A name of emoji read by xlrd, which decodes each record's piece of a string alone: a pair parted
// between a record and its CONTINUE record fails the whole file. The long name begins with one unit
// so that the first record ends within a pair; the short names after it reach into a further record.
TEST(ExcelBookOracles, EmojiStringsAcrossContinueRecordsReadWhole) {
  TempDir dir;
  YExcel::ExcelBook book;
  book.new_book(1);
  YExcel::ExcelSheet &s = *book.sheet(0);
  std::string emoji;
  for (int i = 0; i < 6000; ++i) emoji += i % 2 ? "\U0001F527" : "\U0001F600";
  std::vector<std::string> names = {"a" + emoji};
  for (int r = 1; r <= 400; ++r) {
    std::string name = "M" + std::to_string(r) + " ";
    for (int k = 0; k <= r % 5; ++k) name += "\U0001F529\U0001F6E0";
    names.push_back(name);
  }
  std::string expected = "rows 401, columns 1, text 401\n";
  for (size_t r = 0; r < names.size(); ++r) {
    s.cell(int(r), 0)->set_wide_string(utf8_to_utf16(names[r]).c_str());
    expected += "r" + std::to_string(r) + " c0 text xf=0 '" + names[r] + "'\n";
  }
  const std::string path = dir.file("emoji.xls");
  ASSERT_TRUE(book.save_as(path.c_str()));
  EXPECT_THAT(xls_oracle::walker_records(path, 0), HasSubstr("CONTINUE=4\n"));
  const std::string cells = xls_oracle::xlrd_cells(path);
  const std::string::size_type rows = cells.find("rows ");
  ASSERT_NE(rows, std::string::npos) << cells;
  EXPECT_TRUE(cells.substr(rows) == expected) << cells.substr(0, 2000);
}

namespace {

// The header of the compound file maps at most 109 FAT sectors of 128 sectors of 512 bytes; a larger
// file needs DIFAT sectors to list the rest.
constexpr long header_fat_bytes = 109L * 128 * 512;

// A workbook beyond what the header's FAT maps: lines of twelve columns below the header, as a
// results list gives them, the last column empty, then a long text in each line, each different, that
// makes up the size; the last line on the last row of the sheet. Returns the CSV LibreOffice should read.
std::string beyond_the_header_fat(YExcel::ExcelBook &book) {
  book.new_book(1);
  YExcel::ExcelSheet &s = *book.sheet(0);
  const char *titles[] = {"Small", "Big", "Below", "Fixed", "Tenth", "Time",
                          "A",     "B",   "C",     "Umlaut", "Unique", "Empty", "Long"};
  std::string csv;
  for (int c = 0; c < 13; ++c) {
    s.cell(0, c)->set_string(titles[c]);
    s.cell(0, c)->set_format(2);
    csv += std::string(c ? ";" : "") + titles[c];
  }
  csv += "\n";
  char number[64];
  for (int line = 1; line <= 230; ++line) {
    // The last line on the sheet's last row, the rows between empty.
    const int r = line < 230 ? line : 65535;
    for (int empty = line; empty < r; ++empty) csv += std::string(12, ';') + "\n";
    s.cell(r, 0)->set_int(r % 100);
    s.cell(r, 1)->set_int(536870912 + r);
    s.cell(r, 2)->set_int(-536870913 - r);
    s.cell(r, 3)->set_double(r * 0.010000000000000002);
    s.cell(r, 4)->set_double(r * 0.1);
    const std::time_t t = 1262347200 + 60 * std::time_t(r);  // from 2010-01-01 12:00 on
    s.cell(r, 5)->set_double(double(t) / 86400.0 + 25569);
    s.cell(r, 5)->set_format(4);
    const std::string fifty = std::to_string(r % 50);
    const std::string row = std::to_string(r);
    const std::string texts[] = {"text " + std::to_string(r % 20), "text " + std::to_string(r * 7 % 20),
                                 "text " + std::to_string(r * 13 % 20), "\u00e4 " + fifty, "row " + row,
                                 row + std::string(32767 - row.size(), char('a' + r % 26))};
    for (int c = 6; c < 9; ++c) s.cell(r, c)->set_string(texts[c - 6].c_str());
    s.cell(r, 9)->set_wide_string((u"\u00e4 " + std::u16string(fifty.begin(), fifty.end())).c_str());
    s.cell(r, 10)->set_string(texts[4].c_str());
    s.cell(r, 12)->set_string(texts[5].c_str());
    csv += std::to_string(r % 100) + ";" + std::to_string(536870912 + r) + ";" + std::to_string(-536870913 - r);
    std::snprintf(number, sizeof number, ";%.15g;%.15g;", r * 0.010000000000000002, r * 0.1);
    csv += number;
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(number, sizeof number, "%m/%d/%Y %H:%M:%S", &tm);
    csv += number;
    for (int i = 0; i < 5; ++i) csv += ";" + texts[i];
    csv += ";;" + texts[5] + "\n";
  }
  return csv;
}

}  // namespace

// The allocation table continues in DIFAT sectors, which both readers follow to the stream's end.
TEST(ExcelBookOracles, ALargeWorkbookNeedsDifatSectors) {
  TempDir dir;
  YExcel::ExcelBook book;
  beyond_the_header_fat(book);
  const std::string path = dir.file("large.xls");
  ASSERT_TRUE(book.save_as(path.c_str()));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_GT(st.st_size, header_fat_bytes);
  const auto [walked, cells] = xls_oracle::walker_and_xlrd(path, 25, 0);
  EXPECT_THAT(walked, HasSubstr(", DIFAT 1, stream " + std::to_string(book.workbook_stream().size()) + " bytes\n"));
  const std::string::size_type bof = walked.find("sheet 'Sheet1', BOF at ");
  ASSERT_NE(bof, std::string::npos) << walked;
  EXPECT_GT(std::stol(walked.substr(bof + 23)), header_fat_bytes) << "the sheet lies where only DIFAT leads";
  EXPECT_THAT(walked, HasSubstr("right after the globals: True\n"));
  EXPECT_THAT(walked, HasSubstr("SST total=1393 unique=543 CONTINUE="));
  EXPECT_THAT(walked, HasSubstr("EXTSST offsets ok\nunexpected cell records: none\n"));
  EXPECT_THAT(walked, HasSubstr(" r1 c0 RK-int    xf=0 1\n"
                                " r1 c1 NUMBER    xf=0 536870913.0\n"
                                " r1 c2 NUMBER    xf=0 -536870914.0\n"
                                " r1 c3 NUMBER    xf=0 0.010000000000000002\n"
                                " r1 c4 NUMBER    xf=0 0.1\n"
                                " r1 c5 NUMBER    xf=4 40179.50069444445\n"
                                " r1 c6 SST-8bit  xf=0 'text 1'\n"
                                " r1 c7 SST-8bit  xf=0 'text 7'\n"
                                " r1 c8 SST-8bit  xf=0 'text 13'\n"
                                " r1 c9 SST-utf16 xf=0 'ä 1'\n"
                                " r1 c10 SST-8bit  xf=0 'row 1'\n"
                                " r1 c12 SST-8bit  xf=0 '1bbbbbbb"));
  EXPECT_THAT(cells, HasSubstr("rows 65536, columns 13, date 230, number 1150, text 1393\n"));
}

// LibreOffice reads the small, the long-string and the large workbook as they were written; one run of
// it converts all three, as its start costs more than the three conversions.
TEST(ExcelBookOracles, LibreOfficeReadsEveryWorkbookAsWritten) {
  TempDir dir;
  YExcel::ExcelBook small, strings, large;
  prototype(small);
  const std::vector<std::string> expected = {
      "ID;Name⇓;;Torque;Time;Big\n"
      "536870911;Grad° ä;;12.34;01/01/2010 12:00:00;536870912\n"
      "-536870912;007;;12,3;01/01/2010 12:00:00;smile 😀\n",
      long_strings(strings), beyond_the_header_fat(large)};
  const std::vector<std::string> paths = {dir.file("small.xls"), dir.file("strings.xls"), dir.file("large.xls")};
  ASSERT_TRUE(small.save_as(paths[0].c_str()));
  ASSERT_TRUE(strings.save_as(paths[1].c_str()));
  ASSERT_TRUE(large.save_as(paths[2].c_str()));
  const auto csv = xls_oracle::libreoffice_csv(dir.path, paths);
  ASSERT_EQ(csv.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    EXPECT_TRUE(csv[i] == expected[i]) << "LibreOffice read " << csv[i].size() << " bytes of " << paths[i] << ", "
                                       << expected[i].size() << " expected; it begins\n"
                                       << csv[i].substr(0, 600);
}

TEST(ExcelBookSave, CreatesOrReplacesTheFileAtExactlyThatPath) {
  TempDir dir;
  YExcel::ExcelBook book;
  prototype(book);
  for (const char *name : {"Отчёты/Übersicht.xls", "报告/表格 1.xls"}) {
    const std::string folder = dir.file(std::string(name).substr(0, std::string(name).find('/')));
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = dir.file(name);
    export_test::write_file(path, std::string(100000, 'o'));
    ASSERT_TRUE(book.save_as(path.c_str())) << name;
    EXPECT_EQ(book.save_error(), 0);
    const std::string bytes = read_file(path);
    EXPECT_LT(bytes.size(), 100000u) << "replaced, not overwritten in part";
    EXPECT_EQ(bytes.substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    EXPECT_THAT(xls_oracle::walker_records(path, 0), HasSubstr("sheet 'fastener_data_list'")) << name;
  }
  std::vector<std::string> names;
  for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path))
    names.push_back(e.path().lexically_relative(dir.path).u8string());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("Отчёты", "Отчёты/Übersicht.xls", "报告", "报告/表格 1.xls"));
}

// The save's result and its reason, and no partial file left: only the file the save made goes.
TEST(ExcelBookSave, FailuresTellWhyAndLeaveNoFile) {
  TempDir dir;
  YExcel::ExcelBook book;
  prototype(book);

  const std::string missing = dir.file("missing/t.xls");
  EXPECT_FALSE(book.save_as(missing.c_str()));
  EXPECT_EQ(book.save_error(), ENOENT);
  EXPECT_FALSE(exists(dir.file("missing")));

  EXPECT_FALSE(book.save_as(dir.path.c_str()));
  EXPECT_EQ(book.save_error(), EISDIR);

  // The file-size limit stops the small file, and the large one half way.
  const std::string path = dir.file("t.xls");
  EXPECT_EQ(save_limited(book, path, 2000), "failed: File too large");
  YExcel::ExcelBook large;
  beyond_the_header_fat(large);
  EXPECT_EQ(save_limited(large, path, 1000000), "failed: File too large");
  EXPECT_FALSE(exists(path));

  ASSERT_TRUE(book.save_as(path.c_str()));
  EXPECT_EQ(book.save_error(), 0);
}

// Only a regular file is written, the same bytes wherever it lies; anything else is refused at
// once and stays as it was: a FIFO nobody reads does not hold the window up.
TEST(ExcelBookSave, OnlyARegularFileIsWrittenAnythingElseRefusedAtOnce) {
  TempDir dir;
  YExcel::ExcelBook book;
  prototype(book);
  const std::string reference = dir.file("reference.xls");
  ASSERT_TRUE(book.save_as(reference.c_str()));
  const std::string expected = read_file(reference);
  export_test::ExportTargets targets(dir);
  for (const export_test::ExportTargets::Target &t : targets.all) {
    SCOPED_TRACE(t.name);
    bool saved = false;
    {
      HangGuard guard;
      saved = book.save_as(t.path.c_str());
      EXPECT_FALSE(guard.fired()) << "the save hung";
    }
    EXPECT_EQ(saved, t.error == 0);
    EXPECT_EQ(book.save_error(), t.error) << std::strerror(book.save_error());
    if (t.error == 0) {
      EXPECT_TRUE(read_file(t.file) == expected) << read_file(t.file).size() << " bytes";
    }
    EXPECT_EQ(export_test::kind_of(t.path), t.kind);
  }
  EXPECT_EQ(targets.nodes_changed(), "");
}
