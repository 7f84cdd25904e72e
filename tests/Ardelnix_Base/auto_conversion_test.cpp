/*
 * Runs the free number-to-text functions against one shared table, first under the default locale
 * and then under the German locale fixture. Both runs must give the same texts, and the second
 * must leave the locale as it was.
 */
#include "auto_conversion.h"

#include "german_locale.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// call names the row in failure messages, and run produces the text to compare.
struct TextCase {
  const char *call;
  std::function<std::string()> run;
  std::string expected;
};

const std::vector<TextCase> &number_cases() {
  // A function-local static, so both tests share one table built on first use. int_text_padded
  // counts the minus sign in the width (-7 in 3 gives "-07") and never cuts (123 stays).
  // signed_int_text returns "" when the value equals its second argument, and with the flag puts
  // "+" before zero too. double_text switches to exponent form from 1e6 and below 1e-4.
  static const std::vector<TextCase> cases = {
      {"int_text(INT_MIN)", [] { return int_text(INT_MIN); }, "-2147483648"},
      {"int_text(INT_MAX)", [] { return int_text(INT_MAX); }, "2147483647"},
      {"int_text(1234567)", [] { return int_text(1234567); }, "1234567"},
      {"int_text_padded(7, 2)", [] { return int_text_padded(7, 2); }, "07"},
      {"int_text_padded(12, 2)", [] { return int_text_padded(12, 2); }, "12"},
      {"int_text_padded(-7, 3)", [] { return int_text_padded(-7, 3); }, "-07"},
      {"int_text_padded(123, 2)", [] { return int_text_padded(123, 2); }, "123"},
      {"int_text_padded(5, 25)", [] { return int_text_padded(5, 25); }, std::string(24, '0') + "5"},
      {"bool_text(true)", [] { return bool_text(true); }, "true"},
      {"bool_text(false)", [] { return bool_text(false); }, "false"},
      {"ulonglong_text(max)", [] { return ulonglong_text(ULLONG_MAX); }, "18446744073709551615"},
      {"unsigned_text(max)", [] { return unsigned_text(UINT_MAX); }, "4294967295"},
      {"signed_int_text(5, null, sign)", [] { return signed_int_text(5, -1, true); }, "+5"},
      {"signed_int_text(0, null, sign)", [] { return signed_int_text(0, -1, true); }, "+0"},
      {"signed_int_text(-5, null, sign)", [] { return signed_int_text(-5, -1, true); }, "-5"},
      {"signed_int_text(5, null, no sign)", [] { return signed_int_text(5, -1, false); }, "5"},
      {"signed_int_text(null)", [] { return signed_int_text(-1, -1, true); }, ""},
      {"double_text(0.1)", [] { return double_text(0.1); }, "0.1"},
      {"double_text(2.5)", [] { return double_text(2.5); }, "2.5"},
      {"double_text(-2.5)", [] { return double_text(-2.5); }, "-2.5"},
      {"double_text(0)", [] { return double_text(0); }, "0"},
      {"double_text(100000)", [] { return double_text(100000); }, "100000"},
      {"double_text(1234.5678)", [] { return double_text(1234.5678); }, "1234.57"},
      {"double_text(0.0001)", [] { return double_text(0.0001); }, "0.0001"},
      {"double_text(1000000)", [] { return double_text(1000000); }, "1e+06"},
      {"double_text(0.00001)", [] { return double_text(0.00001); }, "1e-05"},
      // Six significant digits, and no more: stored values were written this way.
      {"double_text(123456.7)", [] { return double_text(123456.7); }, "123457"},
      {"double_text(1234567)", [] { return double_text(1234567); }, "1.23457e+06"},
  };
  return cases;
}

TEST(NumbersAsText, Table) {
  // The call text labels any row that fails.
  for (const auto &c : number_cases()) EXPECT_EQ(c.run(), c.expected) << c.call;
}

using NumbersAsTextGerman = GermanLocale;

// The same texts whatever the user's locale, and the locale is left as it was.
TEST_F(NumbersAsTextGerman, TextsUnchangedAndLocaleKept) {
  for (const auto &c : number_cases()) EXPECT_EQ(c.run(), c.expected) << c.call;
  // After all the conversions, both the C numeric locale and the global C++ locale must still have
  // the fixture's name.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), name);
  EXPECT_EQ(std::locale().name(), name);
}

}  // namespace
