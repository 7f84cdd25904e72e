/*
 * Tests the text side of Datum: the fixed output forms of one date, stream output with and without
 * padding, and the forms of the null date. It also covers the SQL-style parser, the German/US
 * parser and the digit-field reader. Last, it checks the translated month names of long_text under
 * a German locale, with a catalog compiled during setup. The parser tests share one table form,
 * checked by check_parser: an error of -1 means Formatfehler, and any other nonzero value gives
 * the Datumsfehler bits.
 */
#include "Misc/Datum.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <libintl.h>
#include <sstream>

using Ardelnix::Datum;
using Ardelnix::Datumsfehler;

TEST(DatumText, FormsOfOneDate) {
  const Datum d(5, 3, 2024, false);
  EXPECT_EQ(d.iso_text(), "2024-3-5");
  EXPECT_STREQ(d.long_text(), "5 Mar 2024");
  EXPECT_EQ(d.to_string(), "5.3.2024");
  EXPECT_STREQ(d.padded_text(), "05.03.2024");
  EXPECT_EQ(d.day_month_text(), "5.3.");
  // The SQL literal has blanks on both sides, so it can be pasted into a statement without extra
  // spacing.
  EXPECT_EQ(d.sql_literal(), " '2024-3-5' ");
  char small[6];
  d.write_text(small, sizeof small);
  // write_text stops at the buffer size: six bytes hold five characters and the terminator.
  EXPECT_STREQ(small, "5.3.2"); // cut, still terminated
  EXPECT_STREQ(Datum(28, 12, 1850, false).long_text(), "28 Dec 1850");

  std::ostringstream plain, padded;
  plain << d;
  // A width and fill set on the stream pad the day and month to two digits, as in padded_text.
  padded << std::setw(2) << std::setfill('0') << d;
  EXPECT_EQ(plain.str(), "5.3.2024");
  EXPECT_EQ(padded.str(), "05.03.2024");

  const Datum null;
  EXPECT_EQ(null.sql_literal(), " null ");
  std::ostringstream unchecked;
  // Streaming does not check the date, so the null date prints its zero fields, while the text
  // methods below throw.
  unchecked << null;
  EXPECT_EQ(unchecked.str(), "0.0.0");
  EXPECT_THROW(null.iso_text(), Datumsfehler);
  EXPECT_THROW(null.long_text(), Datumsfehler);
  EXPECT_THROW(null.to_string(), Datumsfehler);
}

namespace {
struct ParseCase {
  const char *text;
  int d, m, y; // the expected date (0 for the null date)
  int error;   // 0 none, -1 Formatfehler, else the Datumsfehler bits
};

// A parse without an exception must match the expected fields, which are all zero for the null
// date. An exception of any other type escapes and fails the test.
template <class Parser> void check_parser(Parser parse, std::initializer_list<ParseCase> cases) {
  for (const ParseCase &c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
    try {
      const Datum d = parse(c.text);
      EXPECT_EQ(c.error, 0);
      EXPECT_EQ(d.day(), c.d);
      EXPECT_EQ(d.month(), c.m);
      EXPECT_EQ(d.year(), c.y);
    } catch (const Datum::Formatfehler &) {
      EXPECT_EQ(c.error, -1);
    } catch (const Datumsfehler &e) {
      EXPECT_EQ(c.error, e.bits);
    }
  }
}
} // namespace

TEST(DatumText, SqlParser) {
  // from_sql_text accepts ISO dates with or without zero padding, eight digits, six digits in
  // day-month-year order, and dotted dates. It skips leading blanks and turns blank text into the
  // null date. Two-digit years split differently from the constructor's rule: 60 and 75 go to the
  // 1900s, 49 to the 2000s.
  check_parser([](const char *t) { return Datum::from_sql_text(t); },
               {
                   {"2024-03-05", 5, 3, 2024, 0}, {"2024-3-5", 5, 3, 2024, 0}, {"20240305", 5, 3, 2024, 0},
                   {"050324", 5, 3, 2024, 0},     {"5.3.24", 5, 3, 2024, 0},   {"5.3.2024", 5, 3, 2024, 0},
                   {"  2024-3-5", 5, 3, 2024, 0}, {"5.3.75", 5, 3, 1975, 0},   {"5.3.60", 5, 3, 1960, 0},
                   {"5.3.49", 5, 3, 2049, 0},     {"", 0, 0, 0, 0},            {"   ", 0, 0, 0, 0},
                   {"2024/3/5", 0, 0, 0, -1},     {"12345", 0, 0, 0, -1},      {"2024-3", 0, 0, 0, -1},
                   {"5.3", 0, 0, 0, -1},          {"x", 0, 0, 0, -1},          {"5-3-2024", 0, 0, 0, -1},
                   {"2024-2-30", 0, 0, 0, 1},     {"2024-13-1", 0, 0, 0, 2},   {"2024-17-5", 0, 0, 0, 2},
                   {"2024-3-33", 0, 0, 0, 1},     {"1799-3-5", 0, 0, 0, 4},
               });
  // the two-digit rule of the SQL parser differs from the constructor's
  EXPECT_EQ(Datum(5, 3, 60, true).year(), 2060);

  // With an end pointer, parsing stops after the date, and end points at the rest of the text,
  // here the time part.
  const char *end = nullptr;
  Datum::from_sql_text("20240305140709", &end);
  EXPECT_STREQ(end, "140709");
  Datum::from_sql_text("2024-3-5 14:07", &end);
  EXPECT_STREQ(end, " 14:07");
}

TEST(DatumText, GermanAndUsParser) {
  // from_text wants zero-padded day and month, either as DD.MM.YYYY with a four-digit year or as
  // MM/DD/YY. The text "01/01/00" reads as the null date.
  check_parser(Datum::from_text, {
                                     {"05.03.2024", 5, 3, 2024, 0}, {"03/05/24", 5, 3, 2024, 0},
                                     {"03/05/70", 5, 3, 1970, 0},   {"01/01/00", 0, 0, 0, 0},
                                     {"", 0, 0, 0, 0},              {"5.3.2024", 0, 0, 0, -1},
                                     {"05.03.24", 0, 0, 0, -1},     {"05-03-2024", 0, 0, 0, -1},
                                     {"05.03.", 0, 0, 0, -1},       {"31.02.2024", 0, 0, 0, 1},
                                 });
}

TEST(DatumText, DigitField) {
  struct Case {
    const char *text;
    int width, value;
  } cases[] = {{"2 4", 3, 24}, {"  7", 3, 7}, {"12345", 3, 123}, {"", 3, 0}, {"ab", 2, 0}, {" 1x2", 4, 12},
               {"   ", 3, 0}, {"9", 4, 9}};
  // read_digit_field joins the digits found within the first width characters and skips everything
  // else. So "2 4" gives 24, " 1x2" gives 12, "12345" with width 3 gives 123, and a text with no
  // digits gives 0.
  for (const Case &c : cases) EXPECT_EQ(Ardelnix::read_digit_field(c.text, c.width), c.value) << c.text;
}

namespace {
// Only checks that each lead byte gives a length and that the continuation bytes carry the 10 top
// bits; a stray continuation byte as a lead fails.
bool valid_utf8(const char *s) {
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p;) {
    const int len = *p < 0x80 ? 1 : *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : *p >= 0xC0 ? 2 : 0;
    if (!len) return false;
    for (int i = 1; i < len; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += len;
  }
  return true;
}

// A catalog of the framework's domain, compiled with msgfmt, under a German locale.
class TranslatedMonths : public ::testing::Test {
protected:
  // Writes a .po file and compiles it with msgfmt into a locale tree under the temporary
  // directory. It then switches to the German locale and binds the domain there. The ASSERTs stop
  // the test if msgfmt fails or the locale is missing.
  void SetUp() override {
    std::filesystem::create_directories(dir + "/de/LC_MESSAGES");
    std::ofstream po(dir + "/de.po");
    po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
       << "msgid \"Mar\"\nmsgstr \"Mär\"\n\n"
       // long enough that the 32-byte buffer cuts it inside a two-byte character
       << "msgid \"Dec\"\nmsgstr \"" << std::string("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
                                                       "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4")
       << "\"\n";
    po.close();
    const std::string cmd = "msgfmt -o " + dir + "/de/LC_MESSAGES/Ardelnix_Base.mo " + dir + "/de.po";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the German locale is missing";
    // bindtextdomain with a null directory returns the current binding without changing it, so
    // TearDown can restore it.
    bound_before = bindtextdomain("Ardelnix_Base", nullptr);
    bindtextdomain("Ardelnix_Base", dir.c_str());
    bind_textdomain_codeset("Ardelnix_Base", "UTF-8");
  }
  // The catalog stays loaded in the process: bound where it was, the later cases' German locale finds
  // no "Mär" there.
  void TearDown() override {
    if (!bound_before.empty()) bindtextdomain("Ardelnix_Base", bound_before.c_str());
    std::setlocale(LC_ALL, "C");
  }
  std::string bound_before;
  // temp is declared before dir, so its path already exists when dir is initialised from it.
  const TempDir temp;
  const std::string dir = temp.path;
};
} // namespace

TEST_F(TranslatedMonths, LongTextUsesTheCatalogAndNeverCutsACharacter) {
  EXPECT_STREQ(Datum(5, 3, 2024, false).long_text(), "5 M\xc3\xa4r 2024");
  const char *cut = Datum(5, 12, 2024, false).long_text();
  EXPECT_TRUE(valid_utf8(cut)) << cut;
  // Each translated character takes two bytes. long_text stops before a character that would not
  // fit whole, and no room is left for the year.
  EXPECT_EQ(std::strlen(cut), 30u); // "5 " and 14 whole characters
  // April has no entry in the catalog, so its English name stays.
  EXPECT_STREQ(Datum(5, 4, 2024, false).long_text(), "5 Apr 2024");
}
