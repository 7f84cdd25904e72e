/*
 * Checks the number and TeX text helpers against tables of expected strings. number_text and
 * write_number must give the same text for every case, and write_number must hand back the stream
 * it was given. grouped_int_text, the TeX number and price helpers, tex_escape and escape_quotes
 * each get their own cases. Together the cases fix these rules: grouping runs from the decimal
 * point outward, a small value gets zeros up to the decimal count, the width is filled on the
 * left, and a null separator or point acts as an empty one.
 */
#include "Ausgabe_neu.h"

#include "fixedpoint.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <vector>

namespace {

// One row of the table: the arguments of number_text and write_number in call order, then the text
// both must give.
struct NumberCase {
  unsigned long long value;
  int decimals, width;
  const char *separator, *point;
  char fill;
  std::string expected;
};

TEST(NumberText, Table) {
  // Worked cases. With two decimals, 5 becomes "0,05": it is padded to two fraction digits and
  // gets a zero before the point. 12345 with four decimals splits into 1 and 2345, and the
  // fraction is grouped from the point, giving "1,234.5". UINT64_MAX with 19 decimals keeps a
  // single digit in front.
  const std::vector<NumberCase> cases = {
      {1234567, 0, 0, ".", ",", ' ', "1.234.567"},
      {1234567, 2, 0, ".", ",", ' ', "12.345,67"},
      {5, 2, 0, ".", ",", ' ', "0,05"},
      {12345, 4, 0, ".", ",", ' ', "1,234.5"},  // the fourth decimal place starts a new group
      {1234567, 7, 0, ".", ",", ' ', "0,123.456.7"},
      {42, 0, 6, ".", ",", '*', "****42"},
      {0, 0, 0, ".", ",", ' ', "0"},
      {0, 3, 0, ".", ",", ' ', "0,000"},
      {123, 0, 3, ".", ",", '*', "123"},
      {1234567, 0, 3, ".", ",", '*', "1.234.567"},  // a small width cuts nothing
      {1000, 0, 0, "", ",", ' ', "1000"},
      {1000, 0, 0, nullptr, nullptr, ' ', "1000"},
      {1000, 0, 0, "\\,", ",", ' ', "1\\,000"},
      {1500, 2, 0, nullptr, nullptr, ' ', "1500"},  // a null point counts as empty
      {12345, 3, 0, "", ".", ' ', "12.345"},
      {123456, 0, 10, "'", ".", '0', "000123'456"},  // separators count toward the width; the fill is not grouped
      {UINT64_MAX, 0, 0, ".", ",", ' ', "18.446.744.073.709.551.615"},
      {UINT64_MAX, 19, 0, "", ",", ' ', "1,8446744073709551615"},
  };
  // Each case goes through both entry points, so the string and the stream forms cannot drift
  // apart.
  for (const auto &c : cases) {
    EXPECT_EQ(number_text(c.value, c.decimals, c.width, c.separator, c.point, c.fill), c.expected)
        << c.value << " with " << c.decimals << " decimals";
    std::ostringstream os;
    // Comparing addresses shows that write_number returns the very stream passed in, so calls can
    // be chained.
    EXPECT_EQ(&write_number(os, c.value, c.decimals, c.width, c.separator, c.point, c.fill), &os);
    EXPECT_EQ(os.str(), c.expected);
  }
  // Microseconds of the clock text: zero-filled, no separators.
  EXPECT_EQ(number_text(4711, 0, 6, "", "", '0'), "004711");
}

TEST(NumberText, GroupedInt) {
  EXPECT_EQ(grouped_int_text(-1234567), "-1.234.567");
  // Zero gives an empty text here, unlike number_text, which writes "0".
  EXPECT_EQ(grouped_int_text(0), "");
  EXPECT_EQ(grouped_int_text(999), "999");
  // INT_MIN comes out whole with its sign and full grouping.
  EXPECT_EQ(grouped_int_text(INT_MIN), "-2.147.483.648");
}

// The TeX forms group thousands with "\," and use a comma as the decimal point.
TEST(NumberText, TexNumbers) {
  EXPECT_EQ(tex_number_text(fixedpoint<2>::from_scaled(123456789)), "1\\,234\\,567,89");
  EXPECT_EQ(tex_price_text(1234560), "1\\,234,56");
  // The price value carries three decimals. A nonzero third digit is raised as a superscript, so
  // 1234560 and 1234567 differ only in that suffix.
  EXPECT_EQ(tex_price_text(1234567), "1\\,234,56$^{7}$");
}

TEST(TexEscape, Table) {
  struct Case {
    std::string text;
    int flags;
    std::string expected;
  };
  // The flag values seen here: 4 turns each blank into "~"; 3 turns "|" into a TeX line break and
  // writes "~" for an empty side; 1 turns an empty text into "~". With 0, a "|" passes as it is.
  const std::vector<Case> cases = {
      {"50 % & more", 0, "50 \\% \\& more"},
      {"50 % & more", 4, "50~\\%~\\&~more"},
      {"a|b", 3, "a\\\\\nb"},
      {"|", 3, "~\\\\\n~"},
      {"a|b", 0, "a|b"},
      {"", 1, "~"},
      {"", 0, ""},
      {"#_{}", 0, "\\#\\_\\{\\}"},
      {"a\\b <x> *", 0, "a$\\backslash$b $<$x$>$ $*$"},
      {"[1] \"q\"", 0, "{[}1{]} \\dq{}q\\dq{}"},
      {"\xC2\xA7" "3 \xC2\xB5m \xE2\x82\xAC" "5\xC2\xAE", 0,
       "\\S3 $\\mu$m \\euro{}5\\textsuperscript{\\textregistered}"},
      {"a\xC2\xA0" "b", 4, "a b"},  // a no-break space becomes a plain blank
      {"\xC3\xA4\xE2\x84\xA2", 0, "\xC3\xA4\xE2\x84\xA2"},  // other characters pass unchanged
      {"\xC2" "%", 0, "\xC2\\%"},  // a broken sequence passes byte by byte
  };
  for (const auto &c : cases) EXPECT_EQ(tex_escape(c.text, c.flags), c.expected) << '"' << c.text << "\" " << c.flags;
}

TEST(EscapeQuotes, BackslashBeforeSingleQuotes) {
  EXPECT_EQ(escape_quotes("it's"), "it\\'s");
  EXPECT_EQ(escape_quotes("''"), "\\'\\'");
  // Bytes of multibyte characters pass unchanged; only single quotes get a backslash.
  EXPECT_EQ(escape_quotes("Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"), "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC");
}

}  // namespace
