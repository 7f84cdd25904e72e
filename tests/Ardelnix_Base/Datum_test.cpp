/*
 * Tests the Datum calendar type. It covers construction checks and their error bits, the null
 * date, comparison, day, month and year arithmetic, and the date of a time value in a given zone.
 * A last test walks every valid day against Python's datetime. Errors arrive as Datumsfehler, and
 * the tests compare its bits: 1 for the day, 2 for the month and 4 for the year, as the printed
 * forms "dmy", "dy" and "m" show. The valid range runs from 1 January 1800 to 31 December 2999.
 */
#include "Misc/Datum.h"
#include "Misc/Kalenderwoche.h"
#include "python_oracle.h"
#include "time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

using Ardelnix::Datum;
using Ardelnix::Datumsfehler;

namespace {

// The error bits a callable throws, 0 when it does not throw.
template <class F> int thrown_bits(F f) {
  // Only Datumsfehler is caught here; any other exception escapes and fails the test.
  try {
    f();
  } catch (const Datumsfehler &e) {
    return e.bits;
  }
  return 0;
}

::testing::AssertionResult is_date(const Datum &d, int day, int month, int year) {
  if (d.day() == day && d.month() == month && d.year() == year) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << d << " is not " << day << "." << month << "." << year;
}

} // namespace

TEST(Datum, ConstructionChecksDayMonthAndYear) {
  // With expand set, years 0 to 69 become 2000 to 2069, years 70 to 99 become 1970 to 1999, and
  // 100 or more is refused. Without expand, 24 stays the year 24, which is out of range.
  struct Case {
    int d, m, y;
    bool expand;
    int bits;       // 0: valid
    int stored_y;   // the year kept when valid
  } cases[] = {
      {29, 2, 1900, false, 1, 0}, // the century rule
      {29, 2, 2100, false, 1, 0},
      {29, 2, 2000, false, 0, 2000},
      {29, 2, 2104, false, 0, 2104},
      {29, 2, 2023, false, 1, 0},
      {31, 4, 2024, false, 1, 0},
      {0, 13, 1799, false, 7, 0},
      {5, 3, 24, true, 0, 2024},
      {5, 3, 69, true, 0, 2069},
      {5, 3, 70, true, 0, 1970},
      {5, 3, 99, true, 0, 1999},
      {5, 3, 0, true, 0, 2000},
      {5, 3, 100, true, 4, 0},
      {5, 3, 24, false, 4, 0},
      {31, 12, 2999, false, 0, 2999},
      {1, 1, 3000, false, 4, 0},
      {1, 1, 1800, false, 0, 1800},
      // numbers that would wrap into a valid date when packed into their bit fields are refused
      {5, 3, 6120, false, 4, 0},
      {33, 3, 2024, false, 1, 0},
      {1, 17, 2024, false, 2, 0},
      {-1, 3, 2024, false, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.d << "." << c.m << "." << c.y << (c.expand ? " expand" : ""));
    Datum d;
    // d is assigned inside the lambda, so a throwing construction leaves d as the default date.
    EXPECT_EQ(thrown_bits([&] { d = Datum(c.d, c.m, c.y, c.expand); }), c.bits);
    if (!c.bits) {
      EXPECT_TRUE(is_date(d, c.d, c.m, c.stored_y));
      EXPECT_TRUE(d.is_valid());
    }
  }
}

TEST(Datum, NullDateIsInvalidAndErrorsNameThemselves) {
  const Datum null;
  EXPECT_FALSE(null.is_valid());
  EXPECT_TRUE(null.is_null());
  // check() on the null date reports all three bits.
  EXPECT_EQ(thrown_bits([&] { null.check(); }), 7);
  EXPECT_STREQ(Datumsfehler(7).what(), "Ardelnix::Datumsfehler");
  EXPECT_STREQ(Datum::Formatfehler().what(), "Ardelnix::Datum::Formatfehler");
  std::ostringstream o;
  o << Datumsfehler(7) << ' ' << Datumsfehler(5) << ' ' << Datumsfehler(2);
  EXPECT_EQ(o.str(), "dmy dy m");
  EXPECT_TRUE(is_date(Datum::last_date(), 31, 12, 2999));
}

TEST(Datum, ComparisonChecksAndIgnoresTheWeekCache) {
  const Datum a(31, 12, 2023, false), b(1, 1, 2024, false);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a < a);
  // Comparing with the null date throws, on either side, rather than ordering it.
  EXPECT_EQ(thrown_bits([&] { (void)(a < Datum()); }), 7);
  EXPECT_EQ(thrown_bits([&] { (void)(Datum() < a); }), 7);

  Datum cached(1, 1, 2021, false);
  // week_of_year fills a cache inside cached; equality, order and text must not see it.
  cached.week_of_year();
  const Datum plain(1, 1, 2021, false);
  EXPECT_TRUE(cached == plain);
  EXPECT_FALSE(cached < plain);
  EXPECT_FALSE(plain < cached);
  EXPECT_EQ(cached.to_string(), plain.to_string());
}

TEST(Datum, Arithmetic) {
  const Datum d31_12_2023(31, 12, 2023, false), d1_3_2024(1, 3, 2024, false), d1_1_2024(1, 1, 2024, false);
  Datum x = d31_12_2023;
  EXPECT_TRUE(is_date(++x, 1, 1, 2024));
  x = d1_3_2024;
  EXPECT_TRUE(is_date(--x, 29, 2, 2024));
  x = d1_1_2024;
  EXPECT_TRUE(is_date(x--, 1, 1, 2024)); // postfix gives the date before
  EXPECT_TRUE(is_date(x, 31, 12, 2023));
  EXPECT_TRUE(is_date(d1_1_2024 - 1, 31, 12, 2023));
  EXPECT_TRUE(is_date(d31_12_2023 + 61, 1, 3, 2024));
  EXPECT_TRUE(is_date(d1_3_2024 + -61, 31, 12, 2023)); // a negative count goes back

  // When the day does not exist in the target month, add_months goes to the 1st of the following
  // month: 31 January plus one month gives 1 March 2024. add_years instead falls back to 28
  // February.
  EXPECT_TRUE(is_date(Datum(31, 1, 2024, false).add_months(1), 1, 3, 2024));
  EXPECT_TRUE(is_date(Datum(30, 11, 2024, false).add_months(14), 30, 1, 2026));
  EXPECT_TRUE(is_date(Datum(31, 12, 2024, false).add_months(2), 1, 3, 2025));
  EXPECT_TRUE(is_date(Datum(29, 2, 2024, false).add_years(1), 28, 2, 2025));
  EXPECT_TRUE(is_date(Datum(29, 2, 2024, false).add_years(4), 28, 2, 2028)); // always 28 February
  EXPECT_TRUE(is_date(Datum(5, 3, 2024, false).first_of_year(), 1, 1, 2024));

  // Differences are signed counts of days; the 1904 to 1905 case crosses the end of a leap year.
  EXPECT_EQ(d1_1_2024 - d31_12_2023, 1);
  EXPECT_EQ(d31_12_2023 - d1_1_2024, -1);
  EXPECT_EQ(Datum(1, 1, 1905, false) - Datum(31, 12, 1904, false), 1);
  EXPECT_EQ(Datum(5, 3, 2024, false).to_yyyymmdd(), 20240305);

  // the end of the range: the step itself is not checked, the next one is
  Datum end = Datum::last_date();
  ++end;
  EXPECT_TRUE(is_date(end, 1, 1, 3000));
  EXPECT_FALSE(end.is_valid());
  // The invalid 1 January 3000 cannot step again: it throws with the year bit, 4.
  EXPECT_EQ(thrown_bits([&] { ++end; }), 4);
  EXPECT_EQ(thrown_bits([&] { (void)(Datum() + 1); }), 7);
}

TEST(Datum, TimeValueGivesTheLocalDate) {
  set_zone("Europe/Berlin");
  // Time value 0 falls on different calendar dates in Berlin and in New York, so the date is taken
  // in the local zone.
  EXPECT_TRUE(is_date(Datum(std::time_t(0)), 1, 1, 1970));
  EXPECT_TRUE(is_date(Datum(std::time_t(1719828000)), 1, 7, 2024));
  EXPECT_TRUE(is_date(Datum(std::time_t(1704063600)), 1, 1, 2024)); // local midnight
  EXPECT_TRUE(is_date(Datum(std::time_t(1704063599)), 31, 12, 2023));
  // far beyond what the year field holds: no date rather than a wrapped one
  EXPECT_TRUE(Datum(std::time_t(200000000000LL)).is_null());
  set_zone("America/New_York");
  EXPECT_TRUE(is_date(Datum(std::time_t(0)), 31, 12, 1969));
  // Berlin is set again so that the tests after this one find the zone they expect.
  set_zone("Europe/Berlin");
}

// Every day of the valid range against python's Gregorian calendar: stepping, differences, the
// weekday and the day of the year, across 1900, 2000 and 2100.
TEST(Datum, CalendarAgreesWithPythonOverTheWholeRange) {
  // Each printed row holds year, month, day, ordinal, weekday and day of the year.
  const auto rows = python_rows("import datetime as dt\n"
                                "x = dt.date(1800, 1, 1)\n"
                                "while x.year < 3000:\n"
                                "    print(x.year, x.month, x.day, x.toordinal(), x.weekday(), x.timetuple().tm_yday)\n"
                                "    x += dt.timedelta(1)\n",
                                "Europe/Berlin");
  // The range has 1200 years of 365 days. It also has 300 years divisible by 4, less 9 centuries
  // not divisible by 400 (1800, 1900, 2100, 2200, 2300, 2500, 2600, 2700, 2900), which adds 291
  // leap days.
  ASSERT_EQ(rows.size(), 1200u * 365 + 291);
  set_zone("Europe/Berlin");
  const Datum first(1, 1, 1800, false);
  const long long first_ordinal = rows[0][3];
  Datum walk = first;
  int failures = 0;
  for (const auto &r : rows) {
    // offset is the day's distance from 1 January 1800, taken from Python's ordinals.
    const int offset = int(r[3] - first_ordinal);
    const Datum expected{int(r[2]), int(r[1]), int(r[0]), false};
    // On every day the check covers the stepped walk, both differences, the weekday and the day of
    // the year. Adding and subtracting the offset is checked only on days whose offset is a
    // multiple of 97.
    const bool ok = walk == expected && expected - first == offset && first - expected == -offset &&
                    (offset % 97 != 0 || (first + offset == expected && expected - offset == first)) &&
                    expected.weekday() == r[4] && expected.day_of_year() == r[5];
    // Only the first four failures are reported; failures still counts them all.
    if (!ok && ++failures < 5) ADD_FAILURE() << expected << " walked to " << walk;
    ++walk;
  }
  EXPECT_EQ(failures, 0);
  // After the last row the walk stands on 1 January 3000, past the valid range.
  EXPECT_FALSE(walk.is_valid()) << walk;
}
