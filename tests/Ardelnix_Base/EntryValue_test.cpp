/*
 * Tests the cell value classes reached through cH_EntryValueBase. It covers the text, integer,
 * yes/no and double views of each kind of cell, casting a handle to its concrete class, and
 * comparison within and across kinds. It also checks that a mixed set of cells forms a strict weak
 * order that works as a map key. The last tests cover EntryValue_easy's text conversions, its
 * yes/no words and the warning for other values. They also check that, under a German locale, cell
 * texts and plain numbers keep a point while fixed-point cells keep their own separators.
 */
#include "Misc/EntryValueBase.h"
#include "Misc/EntryValueBool.h"
#include "Misc/EntryValueDatum.h"
#include "Misc/EntryValueDouble.h"
#include "Misc/EntryValueFixed.h"
#include "Misc/EntryValueIntString.h"
#include "Misc/EntryValueTimeStamp.h"
#include "Misc/EntryValue_easy.h"
#include "Misc/repeat_log.h"
#include "german_locale.h"
#include "time_zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <stdexcept>
#include <typeinfo>
#include <vector>

using Ardelnix::Datum;

namespace {
// Timestamp texts carry the zone offset, so every test that prints or compares them sets Berlin
// first.
void berlin() { set_zone("Europe/Berlin"); }

// The fixed helpers take the value already scaled: fixed2(1049) is 10,49 and fixed1(-123) is
// -12,3.
cH_EntryValueBase fixed1(int scaled) { return new EntryValueFixed<1>(fixedpoint<1>::from_scaled(scaled)); }
cH_EntryValueBase fixed2(int scaled) { return new EntryValueFixed<2>(fixedpoint<2>::from_scaled(scaled)); }
cH_EntryValueBase date(int d, int m, int y) { return new EntryValueDatum(Datum(d, m, y, false)); }
cH_EntryValueBase invalid_date() { return new EntryValueDatum(Datum()); }
cH_EntryValueBase stamp(int hour, int minute) {
  // Every stamp lies on 5 March 2024 with the same seconds and offset; only the hour and minute
  // differ, so stamps order by time of day.
  return new EntryValueTimeStamp(Zeitpunkt_new(Datum(5, 3, 2024, false), hour, minute, 7, 0, 3, 60));
}
cH_EntryValueBase invalid_stamp() { return new EntryValueTimeStamp(Zeitpunkt_new()); }
cH_EntryValueBase month(int m, int y) { return new EntryValueMonat(Datum(1, m, y, false)); }
// A week is given as year times 100 plus the week: 200507 is shown as "7'05". 196907 and 202454
// give cells with no value.
cH_EntryValueBase week(int value) { return new EntryValueKalenderwoche(value); }
cH_EntryValueBase quarter(int q, int y) { return new EntryValueQuartal(q, y); }
} // namespace

TEST(EntryValue, TextsAndViewsOfEveryKind) {
  berlin();
  // int_value -1 means the cell has no integer. has_value is false for empty cells and for invalid
  // dates, months, weeks and stamps, whose texts are empty. A quarter's integer is the year times
  // 10000 plus the quarter, as 20260002 shows. Only the single text "t" counts as yes, besides a
  // true bool.
  struct Case {
    const char *what;
    cH_EntryValueBase cell;
    const char *text;
    int int_value;
    bool has_value, bool_value;
  } cases[] = {
      {"empty", cH_EntryValueBase(), "", -1, false, false},
      {"int", cH_EntryValueBase(42), "42", 42, true, false},
      {"int -1 has no integer", cH_EntryValueBase(-1), "-1", -1, true, false},
      {"leading zeros", cH_EntryValueBase(std::string("0042")), "0042", 42, true, false},
      {"literal is a text, not a yes/no", cH_EntryValueBase("-"), "-", -1, true, false},
      {"sign is no digit", cH_EntryValueBase("-3"), "-3", -1, true, false},
      {"plus is no digit", cH_EntryValueBase("+5"), "+5", -1, true, false},
      {"blanks before digits", cH_EntryValueBase("   42x"), "   42x", 42, true, false},
      {"empty text", cH_EntryValueBase(""), "", -1, false, false},
      // Beyond an int: no int to give, never a clamped one that would equal another.
      {"huge number", cH_EntryValueBase("99999999999"), "99999999999", -1, true, false},
      {"row id beyond 32 bits", cH_EntryValueBase(int64_t(3000000000)), "3000000000", -1, true, false},
      {"t", cH_EntryValueBase("t"), "t", -1, true, true},
      {"true is not t", cH_EntryValueBase("true"), "true", -1, true, false},
      {"yes", cH_EntryValueBase(true), "Ja", 1, true, true},
      {"no", cH_EntryValueBase(false), "Nein", 0, true, false},
      {"double", cH_EntryValueBase(2.5), "2.5", 2, true, false},
      {"negative double", cH_EntryValueBase(-2.7), "-2.7", -2, true, false},
      {"double with 6 digits", cH_EntryValueBase(1234.5678), "1234.57", 1234, true, false},
      {"fixed 10,49", fixed2(1049), "10,49", 10, true, false},
      {"fixed 10,50", fixed2(1050), "10,50", 11, true, false},
      {"fixed -10,50", fixed2(-1050), "-10,50", -10, true, false},
      {"fixed -10,49", fixed2(-1049), "-10,49", -9, true, false},
      {"fixed thousands", fixed2(1234567), "12.345,67", 12346, true, false},
      {"fixed 1 decimal", fixed1(-123), "-12,3", -11, true, false},
      {"fixed with stored text",
       cH_EntryValueBase(new EntryValueFixed<1>(fixedpoint<1>::from_scaled(5), "ca. ")), "ca. 0,5", 1, true, false},
      {"date", date(5, 3, 2024), "5 Mar 2024", -1, true, false},
      {"invalid date", invalid_date(), "", -1, false, false},
      {"month", month(3, 2026), "March'26", -1, true, false},
      {"month 2005", month(12, 2005), "December'05", -1, true, false},
      {"invalid month", cH_EntryValueBase(new EntryValueMonat(Datum())), "", -1, false, false},
      {"quarter", quarter(2, 2026), "2.Q/2026", 20260002, true, false},
      {"week", cH_EntryValueBase(new EntryValueKalenderwoche(Kalenderwoche(7, 2026))), "7'26", -1, true, false},
      {"week 2005", week(200507), "7'05", -1, true, false},
      {"week of 1969", week(196907), "", -1, false, false},
      {"week 54", week(202454), "", -1, false, false},
      {"timestamp", stamp(9, 5), "5.3.2024 9:05:07 +1", -1, true, false},
      {"invalid timestamp", invalid_stamp(), "", -1, false, false},
  };
  // The display_ views must give the same results as the plain ones for every kind of cell.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.cell->text(), c.text);
    EXPECT_EQ(c.cell->display_text(), c.text);
    EXPECT_EQ(c.cell->int_value(), c.int_value);
    EXPECT_EQ(c.cell->display_int(), c.int_value);
    EXPECT_EQ(c.cell->has_value(), c.has_value);
    EXPECT_EQ(c.cell->bool_value(), c.bool_value);
  }
  EXPECT_EQ(cH_EntryValueBase(2.5)->double_value(), 2.5);
  EXPECT_EQ(cH_EntryValueBase(7)->double_value(), 7.0);
  // An empty cell gives -1 as a double too, and a NaN cell has no integer.
  EXPECT_EQ(cH_EntryValueBase()->double_value(), -1.0);
  EXPECT_EQ(cH_EntryValueBase(std::nan(""))->int_value(), -1);
}

// The cast matches the full template arguments. So a cell with one decimal, a cell with two, and a
// cell with the last flag set are three distinct classes to cast_dynamic.
TEST(EntryValue, TheExportTellsFixedInstancesApart) {
  using Fixed1 = const EntryValueFixed<1, double, long, false>;
  using Fixed1Flag = const EntryValueFixed<1, double, long, true>;
  using Fixed2 = const EntryValueFixed<2, double, long, false>;
  const cH_EntryValueBase one = fixed1(123), two = fixed2(1234);
  EXPECT_TRUE(one.cast_dynamic<Fixed1>());
  EXPECT_FALSE(one.cast_dynamic<Fixed2>());
  EXPECT_FALSE(one.cast_dynamic<Fixed1Flag>());
  const auto two_cell = two.cast_dynamic<Fixed2>();
  ASSERT_TRUE(two_cell);
  EXPECT_EQ(two_cell->value().scaled(), 1234);
  const auto ts = cH_EntryValueBase(stamp(9, 5)).cast_dynamic<const EntryValueTimeStamp>();
  ASSERT_TRUE(ts);
  EXPECT_EQ(ts->timestamp().hour(), 9);
}

TEST(EntryValue, ComparisonTable) {
  berlin();
  // Each pair is checked both ways. Digit texts compare as numbers ("9" before "10", "9a" before
  // "10a"), unless they have leading zeros or a sign: "0042" sorts as text before 42, and "-10"
  // before "-3". Fixed cells with different decimal counts compare by value, but an equal value
  // does not make them equal: 12,3 sorts before 12,30, and 12,34 before 12,4.
  struct Case {
    const char *what;
    cH_EntryValueBase a, b;
    bool equal, a_less, b_less;
  } cases[] = {
      {"leading zeros sort as text", std::string("0042"), 42, false, true, false},
      {"numbers", "9", "10", false, true, false},
      {"numbers with suffix", "9a", "10a", false, true, false},
      {"texts", "x10", "x9", false, true, false},
      {"negative text", "-3", "-10", false, false, true},
      {"same int, same text", 42, std::string("42"), true, false, false},
      {"text against number", "-", 5, false, true, false},
      {"bytes are unsigned", "\xc3\xa4", "z", false, false, true},
      {"prefix is less", "ab", "abc", false, true, false},
      {"empty against empty text", cH_EntryValueBase(), "", true, false, false},
      {"empty against text", cH_EntryValueBase(), "a", false, true, false},
      {"yes/no against number", true, 1, false, false, true},
      {"doubles", 2.5, 10.0, false, true, false},
      {"NaN after numbers", 1e300, std::nan(""), false, true, false},
      {"dates", date(5, 3, 2024), date(6, 3, 2024), false, true, false},
      {"same date", date(5, 3, 2024), date(5, 3, 2024), true, false, false},
      {"invalid after valid", date(31, 12, 2999), invalid_date(), false, true, false},
      {"invalid dates are equal", invalid_date(), invalid_date(), true, false, false},
      {"timestamps", stamp(9, 5), stamp(10, 0), false, true, false},
      {"invalid timestamp after valid", stamp(23, 59), invalid_stamp(), false, true, false},
      {"invalid timestamps are equal", invalid_stamp(), invalid_stamp(), true, false, false},
      {"months", month(12, 2025), month(1, 2026), false, true, false},
      {"same month", month(3, 2026), cH_EntryValueBase(new EntryValueMonat(Datum(31, 3, 2026, false))), true,
       false, false},
      {"quarters", quarter(4, 2025), quarter(1, 2026), false, true, false},
      {"weeks", week(202552), week(202601), false, true, false},
      {"fixed", fixed1(-123), fixed1(5), false, true, false},
      {"fixed with 1 and 2 decimals", fixed1(123), fixed2(1234), false, true, false},
      {"fixed 12,3 against 12,30", fixed1(123), fixed2(1230), false, true, false},
      {"fixed 12,4 against 12,34", fixed1(124), fixed2(1234), false, false, true},
      // across families: never equal, the base family first, then by family
      {"dash against negative fixed", "-", fixed1(-123), false, true, false},
      {"empty against negative fixed", cH_EntryValueBase(), fixed1(-123), false, true, false},
      {"number against fixed", 50, fixed1(123), false, true, false},
      {"empty against invalid date", cH_EntryValueBase(), invalid_date(), false, true, false},
      {"text against date", "x", date(5, 3, 2024), false, true, false},
      {"date against timestamp", date(5, 3, 2024), stamp(9, 5), false, true, false},
      {"double against fixed", 100.0, fixed1(5), false, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(*c.a == *c.b, c.equal);
    EXPECT_EQ(*c.b == *c.a, c.equal);
    // operator< on the handles must order the same way as on the cells, since the maps below key
    // on handles.
    EXPECT_EQ(c.a < c.b, c.a_less); // through the handles
    EXPECT_EQ(c.b < c.a, c.b_less);
    EXPECT_EQ(c.a == c.b, c.equal);
    // Two text cells compare by their own shortcut: it must give what the base rules give.
    if (typeid(*c.a) == typeid(EntryValueIntString) && typeid(*c.b) == typeid(EntryValueIntString)) {
      // The qualified call skips the text cell's own override, so both routes are held to one
      // answer.
      EXPECT_EQ(c.a->EntryValueBase::operator<(*c.b), c.a_less);
      EXPECT_EQ(c.b->EntryValueBase::operator<(*c.a), c.b_less);
      EXPECT_EQ(c.a->EntryValueBase::operator==(*c.b), c.equal);
    }
  }
}

// The cells of one results-list column mix classes; the tree store keys maps with them.
TEST(EntryValue, MixedCellsFormAStrictWeakOrder) {
  berlin();
  const std::vector<cH_EntryValueBase> cells = {
      cH_EntryValueBase(), cH_EntryValueBase(), "", "-", "-", "-/-", "x", "-5%/+5%", 0, 5, 10, -1, 42,
      std::string("0042"), "9a", true, false, 2.5, -2.5, std::nan(""), fixed1(-123), fixed1(-12), fixed1(0),
      fixed1(123), fixed1(456), fixed2(1230), fixed2(-1049), fixed2(1234567),
      cH_EntryValueBase(new EntryValueFixed<1, double, long, true>(fixedpoint<1>::from_scaled(123))),
      date(5, 3, 2024), date(1, 1, 1970), invalid_date(), invalid_date(), stamp(9, 5), stamp(9, 5), invalid_stamp(),
      month(3, 2026), month(3, 2026), quarter(2, 2026), week(202607), week(196907), fixed1(-15), "ab", "abc",
  };
  // For all pairs and triples of these cells, the loops check that less is irreflexive, asymmetric
  // and transitive, that equivalence is transitive, and that == means exactly equivalence. The
  // nesting is cubic in n, and only the first nine failures are reported.
  const size_t n = cells.size();
  auto less = [&](size_t i, size_t j) { return *cells[i] < *cells[j]; };
  auto equiv = [&](size_t i, size_t j) { return !less(i, j) && !less(j, i); };
  int failures = 0;
  for (size_t i = 0; i < n; ++i) {
    if (less(i, i) && ++failures < 10) ADD_FAILURE() << "not irreflexive: " << i;
    for (size_t j = 0; j < n; ++j) {
      if (less(i, j) && less(j, i) && ++failures < 10) ADD_FAILURE() << "not asymmetric: " << i << ", " << j;
      if ((*cells[i] == *cells[j]) != equiv(i, j) && ++failures < 10)
        ADD_FAILURE() << "equality differs from equivalence: " << i << ", " << j;
      for (size_t k = 0; k < n; ++k) {
        if (less(i, j) && less(j, k) && !less(i, k) && ++failures < 10)
          ADD_FAILURE() << "not transitive: " << i << ", " << j << ", " << k;
        if (equiv(i, j) && equiv(j, k) && !equiv(i, k) && ++failures < 10)
          ADD_FAILURE() << "equivalence not transitive: " << i << ", " << j << ", " << k;
      }
    }
  }
  EXPECT_EQ(failures, 0);

  // Every cell goes into a multimap and is found again by equal_range, so each lands in a group
  // with the cells equivalent to it.
  std::multimap<cH_EntryValueBase, size_t> groups;
  for (size_t i = 0; i < n; ++i) groups.emplace(cells[i], i);
  for (size_t i = 0; i < n; ++i) {
    const auto range = groups.equal_range(cells[i]);
    bool found = false;
    for (auto it = range.first; it != range.second; ++it) found |= it->second == i;
    EXPECT_TRUE(found) << i << " " << cells[i]->text();
  }
  // The two "-" cells share one key, and so do the two invalid dates.
  EXPECT_EQ(groups.count(cH_EntryValueBase("-")), 2u);
  EXPECT_EQ(groups.count(invalid_date()), 2u);
}

TEST(EntryValueEasy, ToText) {
  EXPECT_EQ(EntryValue_easy::to_text(-42), "-42");
  EXPECT_EQ(EntryValue_easy::to_text(2.5), "2.5");
  // to_text writes bools as true and false, unlike a bool cell, which shows Ja and Nein.
  EXPECT_EQ(EntryValue_easy::to_text(true), "true");
  EXPECT_EQ(EntryValue_easy::to_text(false), "false");
}

TEST(EntryValueEasy, FromText) {
  int i = 7;
  // from_text takes the leading digits and stops at the first other character; a text that starts
  // with no digit gives 0.
  EntryValue_easy::from_text("12x", i);
  EXPECT_EQ(i, 12);
  EntryValue_easy::from_text("abc", i);
  EXPECT_EQ(i, 0);
  long l = 0;
  EntryValue_easy::from_text("-123456", l);
  EXPECT_EQ(l, -123456);
  std::string s;
  // Strings are taken whole, blanks included.
  EntryValue_easy::from_text(" as is ", s);
  EXPECT_EQ(s, " as is ");
  EntryValue_easy::from_text("", s);
  EXPECT_EQ(s, "");
  // nil accepts any text and keeps nothing.
  EntryValue_easy::nil nothing;
  EntryValue_easy::from_text("anything", nothing);

  double d = 0;
  float f = 0;
  bool b = false;
  i = 7;
  // Empty text throws out_of_range for numbers and bools, and, as the int case shows, leaves the
  // target as it was.
  EXPECT_THROW(EntryValue_easy::from_text("", i), std::out_of_range);
  EXPECT_EQ(i, 7);
  EXPECT_THROW(EntryValue_easy::from_text("", l), std::out_of_range);
  EXPECT_THROW(EntryValue_easy::from_text("", d), std::out_of_range);
  EXPECT_THROW(EntryValue_easy::from_text("", f), std::out_of_range);
  EXPECT_THROW(EntryValue_easy::from_text("", b), std::out_of_range);
}

TEST(EntryValueEasy, BoolWords) {
  struct Case {
    const char *text;
    bool value;
    bool strange;
  } cases[] = {
      {"true", true, false}, {"YES", true, false},  {"JA", true, false},    {"t", true, false},
      {"False", false, false}, {"no", false, false}, {"NEIN", false, false}, {"f", false, false},
      {"2", true, true},     {"0", false, true},    {"x", false, true},
  };
  for (const Case &c : cases) {
    // v starts opposite the expected value, so each case must actually write it.
    bool v = !c.value;
    repeat_forget_all(program_budget());  // each as the first strange value the program meets
    ::testing::internal::CaptureStderr();
    EntryValue_easy::from_text(c.text, v);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(err, c.strange ? "strange bool value: \"" + std::string(c.text) + "\"\n" : "") << c.text;
  }
}

class EntryValueEasyGerman : public GermanLocale {};

// Numbers are read and written with a point even when the locale uses a comma.
TEST_F(EntryValueEasyGerman, NumbersUseThePointWhateverTheLocale) {
  double d = 0;
  EntryValue_easy::from_text("1.5", d);
  EXPECT_EQ(d, 1.5);
  float f = 0;
  EntryValue_easy::from_text("-0.25", f);
  EXPECT_EQ(f, -0.25f);
  EXPECT_EQ(EntryValue_easy::to_text(2.5), "2.5");
  EXPECT_EQ(cH_EntryValueBase(2.5)->text(), "2.5");
  std::ostringstream os;
  os << 2.5;
  EXPECT_EQ(os.str(), "2,5"); // the locale itself is left alone
}

// Cell texts go into lists and exports as they are: a user's locale must not group the year of a
// timestamp or write its half-hour offset with a comma.
class EntryValueGerman : public GermanLocale {};

TEST_F(EntryValueGerman, CellTextsKeepTheirDigits) {
  berlin();
  // This time point has an offset of 330, printed as "+5.5" with a point under the German locale.
  const Zeitpunkt_new kolkata(Datum(5, 3, 2024, false), 19, 5, 7, 0, 3, 330);
  struct Case {
    cH_EntryValueBase cell;
    const char *text;
  } cases[] = {
      {stamp(9, 5), "5.3.2024 9:05:07 +1"},
      {cH_EntryValueBase(new EntryValueTimeStamp(kolkata)), "5.3.2024 19:05:07 +5.5"},
      {cH_EntryValueBase(1234567), "1234567"},
      {fixed2(1234567), "12.345,67"},
      {date(5, 3, 2024), "5 Mar 2024"},
      {quarter(2, 2026), "2.Q/2026"},
  };
  // The plain integer stays ungrouped, while the fixed cell groups with its own separators,
  // whatever the locale.
  for (const Case &c : cases) EXPECT_EQ(c.cell->text(), c.text);
}
