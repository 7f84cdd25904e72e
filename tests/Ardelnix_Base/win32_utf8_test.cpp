#include "hang_guard.h"
#include "odd_nodes.h"
#include "read_file.h"
#include "temp_dir.h"
#include "win32_utf8.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <libintl.h>

namespace {

struct Case {
  std::string utf8;
  std::u16string utf16;
  std::string back; // utf16 converted back; differs from utf8 only where utf8 was malformed
  std::string marked; // valid_utf8: each byte of a malformed sequence one "?"
};

const Case cases[] = {
    {"", u"", "", ""},
    {"a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", {u'a', 0x00e4, 0x20ac, 0xd83d, 0xde00}, "a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80",
     "a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80"},
    {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
    {"\xce\xa9.db", u"\u03a9.db", "\xce\xa9.db", "\xce\xa9.db"},
    {"\xef\xbf\xbd", u"\ufffd", "\xef\xbf\xbd", "\xef\xbf\xbd"}, // a replacement character of its own
    // Malformed input is replaced, and the text after it kept.
    {"\xff", u"\ufffd", "\xef\xbf\xbd", "?"},
    {"a\xe2\x82", u"a\ufffd", "a\xef\xbf\xbd", "a??"},          // cut short
    {"\xe2\x82x", u"\ufffdx", "\xef\xbf\xbdx", "??x"},          // broken continuation
    {"\xe9" "ab", u"\ufffdab", "\xef\xbf\xbd" "ab", "?ab"},     // a Latin-1 letter
    {"\xc0\xaf", u"\ufffd\ufffd", "\xef\xbf\xbd\xef\xbf\xbd", "??"}, // overlong
    {"\xed\xa0\x80!", u"\ufffd\ufffd\ufffd!", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!", "???" "!"}, // a surrogate
    {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", "????"},
};

} // namespace

TEST(Utf8Utf16, ConversionTable) {
  for (const Case &c : cases) {
    EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf16_to_utf8(c.utf16), c.back) << c.utf8;
  }
}

TEST(Utf8Marked, EachByteOfAMalformedSequenceBecomesOneMark) {
  for (const Case &c : cases)
    EXPECT_EQ(valid_utf8(c.utf8), c.marked) << c.utf8;
}

TEST(Utf8Utf16, UnpairedSurrogateHalvesBecomeReplacementCharacters) {
  EXPECT_EQ(utf16_to_utf8({0xd800, u'x', 0xdc00}), "\xef\xbf\xbdx\xef\xbf\xbd");
  EXPECT_EQ(utf16_to_utf8({u'x', 0xd83d}), "x\xef\xbf\xbd");
}

TEST(Utf8Utf16, LongTextsAreConvertedWhole) {
  std::string text;
  for (int i = 0; i < 6000; ++i)
    text += "\xc3\xa4\xf0\x9f\x98\x80"; // 3 units each: far beyond 10240
  const std::u16string wide = utf8_to_utf16(text);
  EXPECT_EQ(wide.size(), 18000u);
  EXPECT_EQ(utf16_to_utf8(wide), text);
}

TEST(Utf8Paths, NonAsciiPathsAreCreatedFoundAndOpened) {
  const TempDir temp;
  const std::string &dir = temp.path;
  for (const std::string name : {"/\xc3\xa4rger.csv", "/\xce\xb1\xce\xb2\xce\xb3.db"}) {
    const std::string path = dir + name;
    EXPECT_EQ(access_utf8(path, 0), -1);
    EXPECT_EQ(fopen_utf8(path, "r"), nullptr);
    FILE *f = fopen_utf8(path, "w");
    ASSERT_NE(f, nullptr) << path;
    fputs("x\n", f);
    fclose(f);
    for (int mode : {0, 2, 4, 6})
      EXPECT_EQ(access_utf8(path, mode), 0) << path << " mode " << mode;
    f = fopen_utf8(path, "r");
    ASSERT_NE(f, nullptr);
    char line[8] = {};
    EXPECT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "x\n") << "no CR added";
    fclose(f);
  }
  // Root may write anywhere, so "not writable" is shown with a missing directory.
  EXPECT_EQ(access_utf8(dir + "/missing/norvane.db", 2), -1);
  EXPECT_EQ(fopen_utf8(dir + "/missing/slot.csv", "w"), nullptr);
}

// A file opened for writing is a regular file, cut only once it is known to be one: anything else at
// the path is refused at once and left as it was, and appending or updating in place, which no
// writer of the program asks for, is refused.
TEST(Utf8Paths, AFileOpenedForWritingIsARegularFileOrNothing) {
  const TempDir temp;
  const std::string path = temp.file("\xc3\xa4rger.csv");
  for (const OddKindRow &row : odd_kinds()) {
    SCOPED_TRACE(row.name);
    OddNode node(row, path);
    if (!node.placed) continue;
    HangGuard guard;
    errno = 0;
    EXPECT_EQ(fopen_utf8(path, "w"), nullptr);
    EXPECT_EQ(errno, row.error == EISDIR ? EISDIR : ENXIO);
    EXPECT_FALSE(guard.fired()) << "the opening blocked";
    EXPECT_EQ(node.changed(), "");
  }
  std::ofstream(path) << "kept";
  for (const char *mode : {"a", "r+", "w+", "ab"}) {
    errno = 0;
    EXPECT_EQ(fopen_utf8(path, mode), nullptr) << mode;
    EXPECT_EQ(errno, EINVAL) << mode;
  }
  EXPECT_EQ(read_file(path), "kept");
}

TEST(CatalogBinding, BindsTheBaseDomainWithUtf8) {
  bind_base_catalog("share/locale");
  EXPECT_STREQ(bindtextdomain("Ardelnix_Base", nullptr), "share/locale");
  EXPECT_STREQ(bind_textdomain_codeset("Ardelnix_Base", nullptr), "UTF-8");
  bind_base_catalog(nullptr);
  EXPECT_STREQ(bindtextdomain("Ardelnix_Base", nullptr), "/usr/share/locale");
}
