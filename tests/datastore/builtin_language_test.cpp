// The built-in German block, as made at build time from the committed glyph and text files, and
// the same language built from the generated language database.

#include "datastore/builtin_language.h"

#include "datastore/language_store.h"
#include "datastore/language_test_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Texts sit after the first 8192 bytes as length-prefixed strings: one length byte, then that many
// characters. The loop steps past both, so a length byte of 10 at offset 8192 yields a
// 10-character text and moves on to 8203. It stops at builtin_language_length.
std::vector<std::string> builtin_texts() {
  std::vector<std::string> texts;
  for (uint32_t at = 8192; at < builtin_language_length; at += 1 + builtin_language_data[at])
    texts.emplace_back(reinterpret_cast<const char *>(builtin_language_data) + at + 1, builtin_language_data[at]);
  return texts;
}

// The pixels of a glyph's row, leftmost first.
std::string glyph_row(const uint8_t *glyph, int bytes_per_row, int row) {
  // Each byte gives eight pixels, highest bit leftmost, so with two bytes per row a row is 16
  // characters wide.
  std::string pixels;
  for (int b = 0; b < bytes_per_row; ++b)
    for (int bit = 7; bit >= 0; --bit) pixels += (glyph[row * bytes_per_row + b] >> bit & 1) ? '#' : '.';
  return pixels;
}

TEST(BuiltinLanguage, HeaderAndTexts) {
  EXPECT_EQ(builtin_language_header, (std::array<uint8_t, 8>{0x00, 0x08, 0x00, 0x20, 0x44, 0x45, 0x00, 0x00}));
  const std::vector<std::string> texts = builtin_texts();
  ASSERT_EQ(texts.size(), 125u);
  size_t bytes = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_GE(texts[i].size(), 1u) << i;
    EXPECT_LE(texts[i].size(), 20u) << i;
    for (char c : texts[i]) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "text " << i;
    bytes += texts[i].size();
  }
  EXPECT_EQ(bytes, 1239u);
  // 8192 bytes of glyphs, plus 125 length bytes, plus 1239 text bytes gives 9556. The walk must
  // land exactly on the block length, with no trailing bytes.
  EXPECT_EQ(8192 + 125 + bytes, builtin_language_length) << "the texts end at the block's end";
  EXPECT_EQ(texts[7], "Ausl{send");
  EXPECT_EQ(texts[9], "Drehmoment");
  EXPECT_EQ(texts[28], "29");
  EXPECT_EQ(texts[53], "}berlast");
}

TEST(BuiltinLanguage, Glyphs) {
  // Code 0's small glyph is a checkerboard: even rows 0xAA, odd rows 0x55.
  for (int row = 0; row < 16; ++row) EXPECT_EQ(builtin_language_data[row], row % 2 ? 0x55 : 0xAA) << row;
  // The zeros carry a stroke: on the middle row a pixel inside the ring, clear of both sides.
  struct Zero { const uint8_t *glyph; int bytes_per_row, rows; };
  // Small glyphs take 16 bytes per code (one byte per row, 16 rows) from offset 0. Big glyphs take
  // 64 bytes (two bytes per row, 32 rows) from offset 2048, counted from code 0x20. 128 × 16 + 96
  // × 64 fills the 8192 bytes.
  for (const Zero &z : {Zero{builtin_language_data + 0x30 * 16, 1, 16},
                        Zero{builtin_language_data + 2048 + (0x30 - 0x20) * 64, 2, 32}}) {
    // The middle row is row 7 of 16 or row 15 of 32.
    const std::string middle = glyph_row(z.glyph, z.bytes_per_row, z.rows / 2 - 1);
    const size_t left = middle.find('#'), right = middle.rfind('#');
    ASSERT_NE(left, std::string::npos);
    // Going from the left edge, past the first gap, to the next set pixel must stop short of the
    // rightmost one.
    EXPECT_NE(middle.find('#', middle.find('.', left)), right) << middle;
  }
  // Every code from 0x21 on draws something, the symbols below 0x20 included.
  for (int code = 1; code < 128; ++code) {
    // The space is the only code expected to be blank.
    if (code == 0x20) continue;
    const uint8_t *glyph = builtin_language_data + code * 16;
    EXPECT_TRUE(std::any_of(glyph, glyph + 16, [](uint8_t b) { return b != 0; })) << "small glyph " << code;
    // The big table starts at 0x20, so only codes above it have a big glyph to check.
    if (code > 0x20) {
      const uint8_t *big = builtin_language_data + 2048 + (code - 0x20) * 64;
      EXPECT_TRUE(std::any_of(big, big + 64, [](uint8_t b) { return b != 0; })) << "big glyph " << code;
    }
  }
}

class GeneratedLanguageDatabase : public LanguageTestDb {
 protected:
  // Unlike the base fixture's database, this one is the language database generated for the run.
  void make_language_database() override { use_run_language_database(); }
};

TEST_F(GeneratedLanguageDatabase, GermanBuildsExactlyTheBuiltInBlock) {
  language_store.fill_wrench_languages(false);
  EXPECT_EQ(language_store.wrench_languages.size(), 2u);
  EXPECT_FALSE(language_store.builtin_flag);
  // With no box recorded, the block built for DE must equal the built-in block byte for byte,
  // header included.
  language_store.build_language_block(language_key("DE"));
  ASSERT_TRUE(boxes.empty());
  EXPECT_EQ(language_store.language_header, builtin_language_header);
  ASSERT_EQ(language_store.language_data_length, builtin_language_length);
  EXPECT_TRUE(std::equal(builtin_language_data, builtin_language_data + builtin_language_length,
                         language_store.language_data.begin()));

  language_store.build_language_block(language_key("EN"));
  ASSERT_TRUE(boxes.empty());
  EXPECT_EQ(language_store.language_header[4], 'E');
  // Only the first 8192 bytes, the glyph tables, are compared; the texts after them differ per
  // language.
  EXPECT_TRUE(std::equal(builtin_language_data, builtin_language_data + 8192, language_store.language_data.begin()))
      << "both languages draw with the same fonts";
  EXPECT_EQ(language_sql("select lkz, lang, win32_map from language order by lang"), "DE|Deutsch|de\nEN|English|en\n");
}

}  // namespace
