// The wrench language block built from the language database: its layout from generated tables,
// and the tables that must never reach the store.

#include "datastore/language_block.h"

#include "datastore/language_store.h"
#include "datastore/language_test_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests that building the EN language block lays out font glyphs and length-prefixed texts in
// table row order, that texts fit up to 255 bytes and the block's capacity, and that any table
// that cannot make a whole block leaves the store's header, bytes and length unchanged. Each test
// starts from the fixture made by LanguageTestDb, with the wrench list filled and the store
// pre-marked with a recognisable pattern. Builds go through build_en, which captures standard
// output. The block offered for upload is read back through built_language_block. The key puts the
// first letter in the low byte, so "EN" gives 0x4E45.
const uint16_t key_en = language_key("EN");

// The text bytes of 125 texts that add up, with their length bytes, to `total`: 124 of 20 and
// one that takes the rest.
std::string texts_of_total(int total) {
  // A run of 'y' characters: hex of a 128-byte zeroblob is 256 '0' characters, each turned into
  // 'y', and substr keeps the first n.
  const std::string ys = "substr(replace(hex(zeroblob(128)),'0','y'),1,";
  // First every text becomes 19 bytes (20 with its length byte), then seq 1 takes the rest; for
  // total 2552 that is 2552 - 2480 - 1 = 71 bytes.
  return "update texte_EN set textQ87=" + ys + "19); update texte_EN set textQ87=" + ys +
         std::to_string(total - 124 * 20 - 1) + ") where seq=1;";
}

// Everything the store holds that a failed build must leave as it was.
struct StoreBytes {
  // The header, all data bytes and the length: the three parts a failed build must not touch.
  std::array<uint8_t, 8> header;
  std::array<uint8_t, language_data_capacity> data;
  uint32_t length;
  // Compares every part, so a change to a single data byte past the length also counts as a
  // change.
  bool operator==(const StoreBytes &o) const { return header == o.header && data == o.data && length == o.length; }
};
// Copies the store's current state by value, so a later build cannot alter the snapshot.
StoreBytes store_bytes() {
  return {language_store.language_header, language_store.language_data, language_store.language_data_length};
}

class LanguageBlockBuild : public LanguageTestDb {
 protected:
  // Fills the wrench list so EN has a number, clears the data to 0xFF, then writes 9s and 50 bytes
  // of 0x11 so that any partial write by a build shows.
  void SetUp() override {
    LanguageTestDb::SetUp();
    language_store.fill_wrench_languages(false);
    language_store.clear_language_data();
    // Something recognisable in the store, as a block built before would leave it.
    language_store.language_header = {9, 9, 9, 9, 9, 9, 9, 9};
    std::fill_n(language_store.language_data.begin(), 50, 0x11);
    language_store.language_data_length = 50;
    // Filling from the fixture must raise no box, or the box counts in later tests would be off by
    // one.
    ASSERT_TRUE(boxes.empty());
  }

  // Builds EN; the lines written to standard output.
  std::string build_en() {
    ::testing::internal::CaptureStdout();
    // Output is captured because the build prints the SQL it runs; the tests search it for table
    // names.
    language_store.build_language_block(key_en);
    return ::testing::internal::GetCapturedStdout();
  }
};

// Sums the fixture's text bytes first, so the expected length follows the fixture rather than a
// fixed count.
TEST_F(LanguageBlockBuild, GeneratedTablesLaidOutInRowOrder) {
  const int text_bytes = std::stoi(language_sql("select sum(length(textQ87)) from texte_EN"));
  const std::string out = build_en();
  // The small font table is queried by its generated name, and the query is echoed on stdout.
  EXPECT_NE(out.find("SQL: tabnamefontmap_small_EN\n"), std::string::npos) << out;
  EXPECT_TRUE(boxes.empty());
  // After reading the language database, the single connection must be back on the main database.
  EXPECT_EQ(open_database(), "main");

  const LanguageStore &s = language_store;
  // Bytes 4 and 5 are the language code's letters, 'E' and 'N'.
  EXPECT_EQ(s.language_header, (std::array<uint8_t, 8>{0x00, 0x08, 0x00, 0x20, 0x45, 0x4E, 0x00, 0x00}));
  // The data is 8192 font bytes, then one length byte for each of the 125 texts, then the texts'
  // own bytes.
  EXPECT_EQ(s.language_data_length, 8192u + 125u + uint32_t(text_bytes));
  // 256 keeps its low byte 00, -1 its FF; every other font byte is its own position's low byte, so
  // rows with idx 0, 2, 5, ... (small) and 1000, 1007, ... (big) became glyphs 0, 1, 2, ... in turn.
  EXPECT_EQ(s.language_data[0], 0x00);
  // A font value of -1 is stored as its low byte, 0xFF.
  EXPECT_EQ(s.language_data[1], 0xFF);
  // From byte 2 up to the text offset, each byte equals the low byte of its own position, so
  // position 300 holds 0x2C.
  for (uint32_t k = 2; k < language_text_offset; ++k) ASSERT_EQ(s.language_data[k], k & 0xFF) << "font byte " << k;
  const std::vector<uint8_t> first_texts(s.language_data.begin() + 8192, s.language_data.begin() + 8192 + 12);
  // Three texts: "abc" with length 3, an empty text with length 0, then "text 2" with length 6.
  EXPECT_EQ(first_texts, (std::vector<uint8_t>{3, 'a', 'b', 'c', 0, 6, 't', 'e', 'x', 't', ' ', '2'}));
  // The texts end exactly at the length: 125 of them, each its length byte and bytes.
  uint32_t at = 8192;
  int texts = 0;
  // Walks the texts by their length bytes: each step jumps over one length byte plus that many
  // text bytes.
  while (at < s.language_data_length) {
    at += 1 + s.language_data[at];
    ++texts;
  }
  // Landing exactly on the length shows that no text runs past it and that no bytes are left over.
  EXPECT_EQ(at, s.language_data_length);
  EXPECT_EQ(texts, 125);
  // Bytes past the length keep the 0xFF written by clear_language_data.
  for (uint32_t k = s.language_data_length; k < language_data_capacity; ++k)
    ASSERT_EQ(s.language_data[k], 0xFF) << "byte " << k << " behind the length";

  // The offered block holds only the bytes up to the length, not the whole capacity.
  const CorvanHost::LanguageBlock offered = s.built_language_block(key_en);
  EXPECT_EQ(offered.header, s.language_header);
  EXPECT_EQ(offered.data, std::vector<uint8_t>(s.language_data.begin(), s.language_data.begin() + at));
  // Asking for a key other than the one built gives an empty block.
  EXPECT_TRUE(s.built_language_block(language_key("DE")).data.empty()) << "only under the letters built";
}

// Checks both upper bounds: a single text of 255 bytes, and a block that exactly fills its
// 10744-byte capacity.
TEST_F(LanguageBlockBuild, TextsUpToTheBoundsFit) {
  struct Case { const char *what; std::string sql; uint32_t length; };
  const Case cases[] = {
      {"a text of 255 bytes", "update texte_EN set textQ87=substr(replace(hex(zeroblob(128)),'0','x'),1,255) where seq=1",
       0},
      {"texts filling the block to its last byte", texts_of_total(2552), 10744},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy of the fixture, so one case's SQL does not carry into the
    // next.
    renew_fixture_language_database();
    ASSERT_EQ(language_sql(c.sql), "");
    build_en();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(language_store.built_key, key_en);
    // A length of 0 in a case means its length is not checked.
    if (c.length) {
      EXPECT_EQ(language_store.language_data_length, c.length);
    }
  }
  // After the last case, the final byte of capacity belongs to a text of 'y's, so the block
  // reached its very last byte.
  EXPECT_EQ(language_store.language_data[10743], 'y');
}

// Each case breaks the tables in one way, and each must give exactly one error box and leave the
// store byte for byte as it was.
TEST_F(LanguageBlockBuild, TablesThatMakeNoWholeBlockLeaveTheStoreAsItWas) {
  struct Case { const char *what; std::string sql; std::string box; };
  const Case cases[] = {
      {"texts table missing", "drop table texte_EN",
       "DB-Error Code:1\nDB-Error Message:no such table: texte_EN\nContext:"},
      {"a font value missing", "update fontmap_big_EN set c7=NULL where idx=1007", "DB-Error Code:-209\n"},
      {"127 small glyphs", "delete from fontmap_small_EN where idx=(select max(idx) from fontmap_small_EN)",
       "The wrench language EN cannot be used: the small font has 127 glyphs instead of 128"},
      {"129 small glyphs", "insert into fontmap_small_EN select * from fontmap_small_EN where idx=0",
       "The wrench language EN cannot be used: the small font has 129 glyphs instead of 128"},
      {"97 big glyphs", "insert into fontmap_big_EN select * from fontmap_big_EN where idx=1000",
       "The wrench language EN cannot be used: the big font has 97 glyphs instead of 96"},
      {"a text of 256 bytes", "update texte_EN set textQ87=replace(hex(zeroblob(128)),'0','x') where seq=7",
       "The wrench language EN cannot be used: the text with seq 7 is longer than 255 bytes"},
      {"2553 text bytes", texts_of_total(2553),
       "The wrench language EN cannot be used: the block needs 10745 bytes, the wrench holds 10744"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    renew_fixture_language_database();
    ASSERT_EQ(language_sql(c.sql), "");
    // Clears any boxes left by the previous case, so this case's box is the only one counted.
    boxes.clear();
    // The snapshot is taken after the fixture is renewed but before the build, so it holds the
    // SetUp pattern.
    const StoreBytes before = store_bytes();
    build_en();
    EXPECT_TRUE(store_bytes() == before) << "the store changed";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.type, dialog_error);
    // Only a prefix is compared, because database errors append context text after it.
    EXPECT_EQ(boxes[0].request.text.substr(0, c.box.size()), c.box);
    // The box's recorded database is the one open when it was shown, so the switch back to main
    // came first.
    EXPECT_EQ(boxes[0].open_database, "main") << "the box came before the switch back";
    EXPECT_EQ(open_database(), "main");
    // A failed build also leaves no block for EN to upload.
    EXPECT_TRUE(language_store.built_language_block(key_en).data.empty()) << "nothing to upload for EN";
  }
}

// A first build succeeds; after its table is dropped, a second build must withdraw the block, not
// keep offering it.
TEST_F(LanguageBlockBuild, AFailedBuildWithdrawsTheBlockBuiltBefore) {
  build_en();
  ASSERT_FALSE(language_store.built_language_block(key_en).data.empty());
  ASSERT_EQ(language_sql("drop table texte_EN"), "");
  build_en();
  EXPECT_TRUE(language_store.built_language_block(key_en).data.empty());
  EXPECT_EQ(boxes.size(), 1u);
}

// A key of 0, a code that is not listed, and the none key all build nothing and print nothing.
TEST_F(LanguageBlockBuild, ChoicesThatBuildNothing) {
  const StoreBytes before = store_bytes();
  const size_t listed = language_store.wrench_languages.size();
  for (uint16_t key : {uint16_t(0), language_key("XY"), language_none_key}) {
    ::testing::internal::CaptureStdout();
    language_store.build_language_block(key);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << key;
  }
  // Looking up keys that are not listed must not insert them into the list.
  EXPECT_EQ(language_store.wrench_languages.size(), listed) << "a lookup added an entry";
  // With builtin_flag set, building DE leaves the store alone, because the built-in block is used
  // instead.
  language_store.builtin_flag = true;
  language_store.build_language_block(language_key("DE"));
  EXPECT_TRUE(store_bytes() == before);
  EXPECT_TRUE(boxes.empty());
  // No entry before does not shift the choices after it.
  build_en();
  EXPECT_EQ(language_store.language_header[4], 'E');
  EXPECT_EQ(language_store.built_key, key_en);
}

// When the language database file is missing, one error box is shown and the store keeps its
// bytes.
TEST_F(LanguageBlockBuild, LanguageDatabaseGoneLeavesTheStore) {
  language_database_file = dir + "/missing/norvane_i18n.db";
  const StoreBytes before = store_bytes();
  build_en();
  EXPECT_TRUE(store_bytes() == before);
  EXPECT_EQ(boxes.size(), 1u) << "the box of the file not found";
  EXPECT_EQ(open_database(), "main");
}

// The first letter goes in the low byte: "DE" is 0x44 low and 0x45 high, which gives 0x4544; a
// one-letter code gives 0.
TEST(LanguageKey, FirstLetterLow) {
  EXPECT_EQ(language_key("DE"), 0x4544);
  EXPECT_EQ(language_key("--"), 0x2D2D);
  EXPECT_EQ(language_key("D"), 0);
  EXPECT_EQ(language_code(0x4E45), "EN");
  EXPECT_EQ(language_code(0), "");
  for (const char *code : {"DE", "NL", "ZZ"}) EXPECT_TRUE(is_language_code(code)) << code;
  // Only two uppercase ASCII letters count as a code, so "--" fails here even though it has a key,
  // and so do lowercase, three letters, a quote and non-ASCII bytes.
  for (const char *code : {"", "D", "de", "DEU", "D'", "--", "\xc3\x84X"}) EXPECT_FALSE(is_language_code(code)) << code;
}

}  // namespace
