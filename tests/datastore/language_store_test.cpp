// The wrench language list filled from the language database, and what the store gives the
// conversation's language upload.

#include "datastore/language_store.h"

#include "datastore/language_test_db.h"
#include "devicelink/language_upload.h"
#include "devicelink/quiet_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Tests how the wrench language list is filled from the language table, and what the store hands
// to the language upload. The list is ordered by key; because the key puts the first letter low,
// the second letter decides the order: "--" 0x2D2D, DE, NL, EN, FR, ES, IT. Each language gets a
// number from its row's position when the rows are ordered by name. An unusable database leaves
// only "--" and DE and sets builtin_flag. StoreHost answers the upload's questions from the store,
// so select_language_data only sees a whole built block or the built-in one.
std::vector<std::string> listed_codes() {
  std::vector<std::string> codes;
  for (const auto &entry : language_store.wrench_languages) codes.push_back(entry.second);
  return codes;
}

class WrenchLanguageFill : public LanguageTestDb {
 protected:
  // Captures stdout, because each language is echoed with its number as it is listed.
  std::string fill(bool with_none) {
    ::testing::internal::CaptureStdout();
    language_store.fill_wrench_languages(with_none);
    return ::testing::internal::GetCapturedStdout();
  }
};

// The numbers follow the names in German order: Deutsch 0, Englisch 1, Französisch 2, Italienisch
// 3, Niederländisch 4, Spanisch 5.
TEST_F(WrenchLanguageFill, CodesInKeyOrderNumberedByName) {
  const std::string out = fill(true);
  EXPECT_EQ(listed_codes(), (std::vector<std::string>{"--", "DE", "NL", "EN", "FR", "ES", "IT"}));
  // Deutsch, Englisch, Französisch, Italienisch, Niederländisch, Spanisch.
  const std::pair<const char *, int> numbers[] = {{"DE", 0}, {"EN", 1}, {"FR", 2}, {"IT", 3}, {"NL", 4}, {"ES", 5}};
  for (const auto &n : numbers) {
    EXPECT_EQ(language_store.wrench_language_index.at(language_key(n.first)), n.second) << n.first;
    EXPECT_EQ(language_store.language_byte(language_key(n.first)), n.second) << n.first;
  }
  // The first 36 characters are exactly the first echoed line, for DE.
  EXPECT_EQ(out.substr(0, 36), "device languages:DE numbered wirh:0\n");
  EXPECT_NE(out.find("device languages:ES numbered wirh:5\n"), std::string::npos) << out;
  EXPECT_FALSE(language_store.builtin_flag);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(open_database(), "main");

  // A second fill without "--" rebuilds the list without it.
  fill(false);
  EXPECT_EQ(listed_codes().front(), "DE") << "no \"--\" unless asked";
  EXPECT_EQ(language_store.language_name(language_key("NL")), "NL");
  EXPECT_EQ(language_store.language_name(language_key("PT")), "");
  // An unlisted code gives an empty name and byte 0, and the lookup adds no entry.
  EXPECT_EQ(language_store.language_byte(language_key("PT")), 0);
  EXPECT_EQ(language_store.wrench_languages.size(), 6u) << "lookups add nothing";
}

// Names A to F number the rows 0 to 5, so FR gets 1 and NL gets 5, while the quoted, NULL,
// lowercase and long codes are skipped. DE is listed even though no row for it remains.
TEST_F(WrenchLanguageFill, OnlyTwoCapitalLettersAreListedButAllRowsAreCounted) {
  ASSERT_EQ(language_sql("delete from language;"
                         "insert into language values ('XX''', 'A', 'x'), ('FR', 'B', 'fr'), (NULL, 'C', NULL),"
                         " ('it', 'D', 'it'), ('NL; drop table language', 'E', ''), ('NL', 'F', 'nl');"),
            "");
  const std::string out = fill(false);
  EXPECT_EQ(listed_codes(), (std::vector<std::string>{"DE", "NL", "FR"}));
  EXPECT_EQ(language_store.wrench_language_index.at(language_key("FR")), 1);
  EXPECT_EQ(language_store.wrench_language_index.at(language_key("NL")), 5);
  EXPECT_EQ(language_store.wrench_language_index.count(language_key("it")), 0u);
  EXPECT_EQ(out, "device languages:FR numbered wirh:1\ndevice languages:NL numbered wirh:5\n");
  EXPECT_TRUE(boxes.empty());
  // All six rows are still present, so the long code was treated as data and not run as SQL.
  EXPECT_EQ(language_sql("select count(*) from language"), "6\n");
}

// The second fill lists only DE, yet ES keeps the number 5 from the first fill.
TEST_F(WrenchLanguageFill, NumbersAreKeptAcrossFills) {
  fill(false);
  ASSERT_EQ(language_sql("delete from language where lkz<>'DE'"), "");
  fill(false);
  EXPECT_EQ(listed_codes(), std::vector<std::string>{"DE"});
  EXPECT_EQ(language_store.language_byte(language_key("ES")), 5) << "a fill only adds or overwrites numbers";
}

TEST_F(WrenchLanguageFill, UnusableDatabaseListsTheBuiltInLanguageOnly) {
  struct Case { const char *what; std::string file; size_t boxes; };
  const Case cases[] = {
      {"missing directory", dir + "/missing/norvane_i18n.db", 1},  // the file was not found
      {"empty file", dir + "/empty.db", 1},                         // no language table
  };
  // An empty file opens as a database with no tables, so the language table query fails instead of
  // the file open.
  std::ofstream(dir + "/empty.db").flush();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    language_database_file = c.file;
    boxes.clear();
    // Reset before each case, so the assertion below proves that this fill set the flag.
    language_store.builtin_flag = false;
    fill(true);
    EXPECT_EQ(listed_codes(), (std::vector<std::string>{"--", "DE"}));
    EXPECT_TRUE(language_store.builtin_flag);
    ASSERT_EQ(boxes.size(), c.boxes);
    for (const ShownBox &b : boxes) EXPECT_EQ(b.open_database, "main");
    EXPECT_EQ(open_database(), "main");
  }
  // The last box comes from the empty-file case: the query found no language table.
  EXPECT_EQ(boxes.back().request.text.substr(0, 57), "DB-Error Code:1\nDB-Error Message:no such table: language\n");
}

// Clearing resets every data byte to 0xFF but keeps the header and length, and then the store
// offers no block.
TEST_F(WrenchLanguageFill, ClearingKeepsLengthAndHeaderAndOffersNothing) {
  fill(false);
  language_store.build_language_block(language_key("EN"));
  ASSERT_FALSE(language_store.built_language_block(language_key("EN")).data.empty());
  const auto header = language_store.language_header;
  const uint32_t length = language_store.language_data_length;
  language_store.clear_language_data();
  EXPECT_TRUE(std::all_of(language_store.language_data.begin(), language_store.language_data.end(),
                          [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(language_store.language_header, header);
  EXPECT_EQ(language_store.language_data_length, length);
  EXPECT_TRUE(language_store.built_language_block(language_key("EN")).data.empty());
}

// A main window that answers the upload's language questions from the store.
struct StoreHost : QuietHost {
  // The key the test selects; the upload reads it through chosen_wrench_language.
  uint16_t chosen = 0;
  uint16_t chosen_wrench_language() const override { return chosen; }
  LanguageBlock built_language_block() const override { return language_store.built_language_block(chosen); }
  LanguageBlock builtin_language_block() override { return language_store.builtin_language_block(); }
  bool builtin_language_selected() const override { return language_store.builtin_language_selected(); }
  uint8_t language_byte(uint16_t key) const override { return language_store.language_byte(key); }
  std::string language_name(uint16_t key) const override { return language_store.language_name(key); }
};

TEST_F(WrenchLanguageFill, TheUploadTakesTheBuiltInBlockOrAWholeBuildOnly) {
  fill(false);
  StoreHost host;
  LanguageUpload upload;

  host.chosen = language_key("EN");
  // A filled list alone is not enough: with no build for EN, the upload gets nothing to send.
  EXPECT_FALSE(select_language_data(upload, host)) << "a fill, no build: nothing to send";
  language_store.build_language_block(host.chosen);
  ASSERT_TRUE(select_language_data(upload, host));
  EXPECT_EQ(upload.language_length, language_store.language_data_length);
  EXPECT_EQ(upload.language_header[5], 'N');

  // A bogus length of 1234 shows that choosing the built-in block overwrites the store's length.
  language_store.builtin_flag = true;
  language_store.language_data_length = 1234;
  host.chosen = language_key("DE");
  language_store.build_language_block(host.chosen);  // the combo's handler: builds nothing
  ASSERT_TRUE(select_language_data(upload, host));
  EXPECT_EQ(upload.language_header, builtin_language_header);
  EXPECT_EQ(upload.language_length, builtin_language_length);
  EXPECT_EQ(upload.block, std::vector<uint8_t>(builtin_language_data, builtin_language_data + builtin_language_length));
  // Selecting the built-in block writes its length into the store.
  EXPECT_EQ(language_store.language_data_length, builtin_language_length);

  host.chosen = language_key("EN");
  // The store's bytes still hold EN's build, but its length is now the built-in one, so EN is
  // refused.
  EXPECT_FALSE(select_language_data(upload, host)) << "the store's length no longer fits its bytes";
  language_store.builtin_flag = false;
  host.chosen = language_key("DE");
  // With the flag off, DE has never been built from the database, so nothing is selected.
  EXPECT_FALSE(select_language_data(upload, host)) << "DE from the database is not built";
}

}  // namespace
