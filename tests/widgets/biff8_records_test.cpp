// The workbook kit's records byte for byte, as the published BIFF8 layouts give them, and the
// shared string table across CONTINUE records.

#include "widgets/xls/SharedStrings.h"
#include "widgets/xls/biff8_records.h"

#include "biff_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using biff_test::hex;
using biff_test::records;
using biff_test::u16_at;
using biff_test::u32_at;
using testing::ElementsAre;
namespace biff8 = YExcel::biff8;

namespace {

// The writer appends to a fresh buffer, and the bytes written come back in the spaced hex form of
// the cases.
std::string written(const std::function<void(YExcel::RecordWriter &)> &write) {
  YExcel::Bytes out;
  YExcel::RecordWriter w(out);
  write(w);
  return hex(out);
}

}  // namespace

TEST(Biff8Records, EachRecordByteForByte) {
  using W = YExcel::RecordWriter;
  // Each case names a record, writes it through the writer and gives the exact bytes expected.
  struct Case {
    const char *what;
    std::function<void(W &)> write;
    const char *bytes;
  } cases[] = {
      {"BOF of the globals", [](W &w) { biff8::bof(w, biff8::workbook_globals); },
       "09 08 10 00 00 06 05 00 BB 0D CC 07 00 00 00 00 06 00 00 00"},
      {"BOF of a sheet", [](W &w) { biff8::bof(w, biff8::worksheet); },
       "09 08 10 00 00 06 10 00 BB 0D CC 07 00 00 00 00 06 00 00 00"},
      {"EOF", [](W &w) { biff8::eof(w); }, "0A 00 00 00"},
      {"CODEPAGE UTF-16", [](W &w) { biff8::codepage_utf16(w); }, "42 00 02 00 B0 04"},
      {"bold FONT", [](W &w) { biff8::font(w, 700); },
       "31 00 15 00 C8 00 00 00 FF 7F BC 02 00 00 00 00 00 00 05 00 41 72 69 61 6C"},
      {"XF of the date format",
       [](W &w) {
         biff8::XfFields f;
         f.format = 22;
         f.type = 1;
         f.used = 0x04;
         biff8::xf(w, f);
       },
       "E0 00 14 00 00 00 16 00 01 00 20 00 00 04 00 00 00 00 00 00 00 00 C0 20"},
      {"STYLE Comma", [](W &w) { biff8::builtin_style(w, 0x10, 3); }, "93 02 04 00 10 80 03 FF"},
      {"BOUNDSHEET", [](W &w) { biff8::boundsheet(w, u"T\u00e4b"); },
       "85 00 0E 00 00 00 00 00 00 00 03 01 54 00 E4 00 62 00"},
      {"DIMENSIONS", [](W &w) { biff8::dimensions(w, 1, 3, 0, 6); },
       "00 02 0E 00 01 00 00 00 03 00 00 00 00 00 06 00 00 00"},
      {"WINDOW2", [](W &w) { biff8::window2(w); },
       "3E 02 12 00 B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
      {"RK 2^29-1", [](W &w) { biff8::rk_integer(w, 1, 0, 0, 536870911); },
       "7E 02 0A 00 01 00 00 00 00 00 FE FF FF 7F"},
      {"RK -2^29", [](W &w) { biff8::rk_integer(w, 2, 0, 0, -536870912); },
       "7E 02 0A 00 02 00 00 00 00 00 02 00 00 80"},
      {"RK -1 in column 255", [](W &w) { biff8::rk_integer(w, 65535, 255, 0, -1); },
       "7E 02 0A 00 FF FF FF 00 00 00 FE FF FF FF"},
      {"NUMBER exact", [](W &w) { biff8::number(w, 1, 3, 0, 12.340000000000002); },
       "03 02 0E 00 01 00 03 00 00 00 AF 47 E1 7A 14 AE 28 40"},
      {"NUMBER of a date", [](W &w) { biff8::number(w, 1, 4, 4, 40179.5); },
       "03 02 0E 00 01 00 04 00 04 00 00 00 00 00 70 9E E3 40"},
      {"LABELSST", [](W &w) { biff8::labelsst(w, 2, 1, 2, 7); }, "FD 00 0A 00 02 00 01 00 02 00 07 00 00 00"},
  };
  // The case's name is printed with any mismatch.
  for (const Case &c : cases) EXPECT_EQ(written(c.write), c.bytes) << c.what;
}

TEST(Biff8Records, BoundsheetGivesThePlaceOfTheSheetPosition) {
  // The buffer already holds 100 bytes, so the record is appended after them and offsets count
  // from the buffer's start.
  YExcel::Bytes out(100);
  YExcel::RecordWriter w(out);
  // boundsheet returns where its sheet position field lies, so the position can be filled in once
  // the sheet's place is known.
  const size_t at = biff8::boundsheet(w, u"S");
  w.patch_u32(at, 0x12345678);
  // 104 is the 100 bytes before the record plus the four bytes that come before the field within
  // it.
  EXPECT_EQ(at, 104u);
  EXPECT_EQ(u32_at(out, at), 0x12345678u);
}

TEST(Biff8Records, RkHoldsThirtyBitIntegers) {
  // The boundaries are -2^29 and 2^29-1; one beyond either end, and INT32_MAX, do not fit.
  EXPECT_TRUE(YExcel::fits_rk_integer(536870911));
  EXPECT_TRUE(YExcel::fits_rk_integer(-536870912));
  EXPECT_FALSE(YExcel::fits_rk_integer(536870912));
  EXPECT_FALSE(YExcel::fits_rk_integer(-536870913));
  EXPECT_FALSE(YExcel::fits_rk_integer(INT32_MAX));
}

TEST(Biff8Records, Utf16CutKeepsSurrogatePairsWhole) {
  const char16_t text[] = u"ab\U0001F600c";  // a b high low c
  struct Case {
    size_t limit, kept;
  } cases[] = {{10, 5}, {5, 5}, {4, 4}, {3, 2}, {2, 2}, {0, 0}};
  // The second argument is the text's length in units, five, without the closing zero.
  for (const Case &c : cases) EXPECT_EQ(YExcel::utf16_cut(text, 5, c.limit), c.kept) << c.limit;
}

// The layout of SST and its CONTINUE records: a record holds at most 8224 bytes; a string's header
// stays with its first character; characters that go on in a CONTINUE record follow a fresh flags
// byte there; a UTF-16 unit is never parted.
TEST(SharedStringsTable, ContinueRecordsByTheRules) {
  struct Case {
    const char *what;
    std::vector<std::u16string> wide;  // added as UTF-16
    std::vector<size_t> ascii;         // lengths of 8-bit strings added after them
    std::vector<size_t> lengths;       // the payload lengths of SST and each CONTINUE
    std::vector<std::string> starts;   // the first bytes of each CONTINUE
  } cases[] = {
      {"8-bit string across a record end", {}, {8300}, {8224, 88}, {"00 41 41"}},
      {"UTF-16 string: the odd last byte stays free", {std::u16string(4200, u'\u00e4')}, {}, {8223, 189},
       {"01 E4 00"}},
      {"a header that would be parted starts the next record", {}, {8211, 2}, {8222, 5}, {"02 00 00 41"}},
      {"a header with one character fits", {}, {8209, 2}, {8224, 2}, {"00 41"}},
      {"a header and no character: the next record", {}, {8210, 2}, {8221, 5}, {"02 00 00 41"}},
  };
  // For the first case: the SST payload is 8 bytes of counts, a 3-byte header and 8213 characters,
  // 8224 in all; the 87 left follow a fresh flags byte in a CONTINUE of 88. In the third, 8211
  // characters fill 8222 bytes, and the next string's header with its first character needs 4
  // where only 2 are left, so it starts the next record.
  for (const Case &c : cases) {
    YExcel::SharedStrings strings;
    // For the UTF-16 case, 8213 bytes remain after the header, an odd count, so 4106 units fill
    // 8212 and the payload stops at 8223; the other 94 units take 188 bytes after the flags byte,
    // 189.
    for (const std::u16string &s : c.wide) strings.add_utf16(s.data(), s.size());
    for (size_t n : c.ascii) strings.add_8bit(std::string(n, 'A').c_str(), n);
    YExcel::Bytes out;
    YExcel::RecordWriter w(out);
    // 9 is the count of references, written as the first four bytes of the SST payload.
    strings.write(w, 9);
    const auto rs = records(out);
    ASSERT_GE(rs.size(), 2u) << c.what;
    std::vector<size_t> lengths;
    std::vector<std::string> starts;
    // The last record, the EXTSST, is left out here.
    for (size_t i = 0; i + 1 < rs.size(); ++i) {
      EXPECT_EQ(rs[i].id, i == 0 ? 0x00FC : 0x003C) << c.what;
      lengths.push_back(rs[i].payload.size());
      if (i > 0) {
        // As many bytes are compared as the expected start holds, three for "00 41 41" (8
        // characters / 3 + 1), but no more than the record has.
        const size_t n = std::min<size_t>(c.starts[0].size() / 3 + 1, rs[i].payload.size());
        starts.push_back(hex(std::vector<uint8_t>(rs[i].payload.begin(), rs[i].payload.begin() + long(n))));
      }
    }
    EXPECT_EQ(lengths, c.lengths) << c.what;
    EXPECT_EQ(starts, c.starts) << c.what;
    EXPECT_EQ(u32_at(rs[0].payload, 0), 9u) << c.what << ": the references";
    // The next four bytes count the distinct strings, here every string added.
    EXPECT_EQ(u32_at(rs[0].payload, 4), c.wide.size() + c.ascii.size()) << c.what << ": the strings";
    EXPECT_EQ(rs.back().id, 0x00FF) << c.what;
  }
}

TEST(SharedStringsTable, EachTextOnceInTheFormItWasSetIn) {
  YExcel::SharedStrings strings;
  // An 8-bit and a UTF-16 "ID" are separate entries; adding either again returns its first index.
  EXPECT_EQ(strings.add_8bit("ID", 2), 0u);
  EXPECT_EQ(strings.add_utf16(u"ID", 2), 1u);
  EXPECT_EQ(strings.add_8bit("ID", 2), 0u);
  EXPECT_EQ(strings.add_utf16(u"\u00e4", 1), 2u);
  EXPECT_EQ(strings.add_utf16(u"ID", 2), 1u);
  EXPECT_EQ(strings.size(), 3u);
  YExcel::Bytes out;
  YExcel::RecordWriter w(out);
  strings.write(w, 5);
  const auto rs = records(out);
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(hex(rs[0].payload), "05 00 00 00 03 00 00 00 02 00 00 49 44 02 00 01 49 00 44 00 01 00 01 E4 00");
  // 12 is the first string's place in the stream: the record's four-byte header and the eight
  // bytes of counts.
  EXPECT_EQ(hex(rs[1].payload), "08 00 0C 00 00 00 0C 00 00 00") << "EXTSST: 8 a bucket, the first at 12";
}

// EXTSST: every eighth string (more per bucket beyond 1024 strings) by its stream offset and its
// offset in its record, also when the string lies in a CONTINUE record.
TEST(SharedStringsTable, ExtsstPointsAtTheBucketsStrings) {
  for (size_t count : {20u, 1500u}) {
    YExcel::SharedStrings strings;
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
      // The dots make the lengths vary with i, so strings start at many places, some inside
      // CONTINUE records.
      texts.push_back("string " + std::to_string(i) + std::string(i % 7 * 3, '.'));
      strings.add_8bit(texts.back().c_str(), texts.back().size());
    }
    // Ten bytes before the SST show that the EXTSST offsets count from the stream's start, not
    // from the SST's.
    YExcel::Bytes out(10, 0);  // the SST need not start the stream
    YExcel::RecordWriter w(out);
    strings.write(w, uint32_t(count));
    const auto rs = records(std::vector<uint8_t>(out.begin() + 10, out.end()));
    const auto &extsst = rs.back().payload;
    const size_t bucket = u16_at(extsst, 0);
    // 20 strings give buckets of 8 and 3 entries; 1500 give buckets of 1500 / 128 + 1 = 12 and 125
    // entries.
    EXPECT_EQ(bucket, count < 1024 ? 8u : count / 128 + 1);
    // Each entry takes 8 bytes after the 2-byte bucket size.
    const size_t entries = (extsst.size() - 2) / 8;
    EXPECT_EQ(entries, (count + bucket - 1) / bucket);
    for (size_t k = 0; k < entries; ++k) {
      const uint32_t at = u32_at(extsst, 2 + 8 * k);
      const uint16_t in_record = u16_at(extsst, 6 + 8 * k);
      // The offset within the record counts from the record's start, its id included, so
      // subtracting it lands on that id.
      const uint16_t record_id = u16_at(out, at - in_record);
      EXPECT_TRUE(record_id == 0x00FC || record_id == 0x003C) << count << " bucket " << k;
      const std::string &t = texts[k * bucket];
      // At the offset lies the string's 2-byte length; its characters follow the flags byte, 3
      // bytes in.
      EXPECT_EQ(u16_at(out, at), t.size()) << count << " bucket " << k;
      EXPECT_EQ(std::string(out.begin() + at + 3, out.begin() + at + 3 + long(t.size())), t) << count << " bucket " << k;
    }
  }
}
