/*
 * Tests Kalenderwoche, a calendar week stored as year*100+week, and its conversions with Datum:
 * the ISO week of a date, with a cached second lookup, and the Friday of a given week. Datum
 * computes weeks only for 1970 to 2037, so a parameterized sweep checks every day of that range,
 * and every week's Friday, against Python's isocalendar in two time zones.
 */
#include "Misc/Datum.h"
#include "Misc/Kalenderwoche.h"
#include "python_oracle.h"
#include "time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

using Ardelnix::Datum;
using Ardelnix::Datumsfehler;

TEST(Kalenderwoche, ConstructionCompletesTheYearAndValidates) {
  struct Case {
    int week, year, value; // value 0: throws
  } cases[] = {
      {5, 24, 202405},   {5, 69, 206905}, {5, 70, 197005},  {5, 1969, 206905}, {5, 1899, 0},
      {53, 2100, 210053}, {1, 1970, 197001}, {0, 2024, 0},   {54, 2024, 0},     {5, 2101, 0},
      {5, 1800, 0},       {-1, 2024, 0},
  };
  // Two-digit years 0..69 become 20xx and 70..99 become 19xx, 1969 is taken as 2069, and 1970 and
  // 2100 are kept; weeks outside 1..53 throw, as do the years 1800, 1899 and 2101.
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.week << "/" << c.year);
    if (c.value) {
      const Kalenderwoche w(c.week, c.year);
      EXPECT_EQ(w.value(), c.value);
      EXPECT_EQ(w.week(), c.value % 100);
      EXPECT_EQ(w.year(), c.value / 100);
    } else {
      EXPECT_THROW(Kalenderwoche(c.week, c.year), Kalenderwoche::error);
    }
  }
  EXPECT_STREQ(Kalenderwoche::error().what(), "Kalenderwoche::error");
}

TEST(Kalenderwoche, WeekOfDatesAroundNewYearAndFromTheCache) {
  set_zone("Europe/Berlin");
  struct Case {
    int d, m, y, week_value;
  } cases[] = {
      {1, 1, 2021, 202053}, {31, 12, 2019, 202001}, {1, 1, 2017, 201652}, {28, 12, 2020, 202053},
      {4, 1, 2021, 202101}, {30, 12, 2024, 202501}, {1, 1, 1970, 197001}, {31, 12, 2037, 203753},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.d << "." << c.m << "." << c.y);
    // 1.1.2021 falls in week 53 of 2020 and 30.12.2024 in week 1 of 2025, because an ISO week
    // starts on Monday and belongs to the year that holds its Thursday.
    Datum d(c.d, c.m, c.y, false);
    EXPECT_EQ(d.week_of_year().value(), c.week_value);
    EXPECT_EQ(d.week_of_year().value(), c.week_value); // the second time from the cache
  }
}

TEST(Kalenderwoche, FridayOfAWeekKeepsTheRequestedWeek) {
  set_zone("Europe/Berlin");
  struct Case {
    int week, year, d, m, y;
  } cases[] = {
      {1, 2021, 8, 1, 2021},
      {53, 2020, 1, 1, 2021},
      {53, 2021, 7, 1, 2022}, // 2021 has 52 weeks: the Friday of week 1 of 2022
      {1, 2025, 3, 1, 2025},
      {1, 2020, 3, 1, 2020},
      {52, 2100, 31, 12, 2100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.week << "/" << c.year);
    Datum friday{Kalenderwoche(c.week, c.year)};
    EXPECT_EQ(friday, Datum(c.d, c.m, c.y, false));
    // week_of_year throws outside 1970..2037, so the Friday in 2100 is only compared as a date.
    if (c.year <= 2037) {
      EXPECT_EQ(friday.week_of_year().value(), c.year * 100 + c.week);
    }
  }
}

TEST(Kalenderwoche, YearsOutsideTheComputedRangeThrow) {
  set_zone("Europe/Berlin");
  for (int year : {1969, 2038, 1800, 2999}) {
    Datum d(15, 6, year, false);
    try {
      d.week_of_year();
      ADD_FAILURE() << year << " did not throw";
    } catch (const Datumsfehler &e) {
      EXPECT_EQ(e.bits, 4) << year;
    }
  }
  // A default-built Datum has no week either.
  Datum null;
  EXPECT_THROW(null.week_of_year(), Datumsfehler);
}

// Every day of 1970..2037 against python's ISO calendar, and the Friday of every week back, in a
// zone east and one west of Greenwich.
class KalenderwocheSweep : public ::testing::TestWithParam<const char *> {};

TEST_P(KalenderwocheSweep, AgreesWithPythonIsoCalendar) {
  const auto days = python_rows("import datetime as dt\n"
                                "x = dt.date(1970, 1, 1)\n"
                                "while x.year < 2038:\n"
                                "    c = x.isocalendar()\n"
                                "    print(x.year, x.month, x.day, c[0], c[1])\n"
                                "    x += dt.timedelta(1)\n");
  // 1970-01-01 to 2037-12-31 is 68 years of 365 days plus 17 leap days, so 24820 + 17 = 24837
  // rows.
  ASSERT_EQ(days.size(), 24837u);
  set_zone(GetParam());
  // Each row holds year, month, day, ISO year and ISO week; the stored pointers stay valid because
  // days is never changed.
  std::map<int, const std::vector<long long> *> friday_of; // week value -> python's Friday
  int failures = 0;
  for (const auto &r : days) {
    Datum d{int(r[2]), int(r[1]), int(r[0]), false};
    const int expected = int(r[3] * 100 + r[4]);
    const int got = d.week_of_year().value();
    // Every mismatch is counted, but only the first few are reported.
    if (got != expected && ++failures < 5) ADD_FAILURE() << d << ": " << got << " instead of " << expected;
    // A weekday() of 4 picks the Friday of each ISO week, keyed by python's week value.
    if (d.weekday() == 4) friday_of[expected] = &r;
  }
  for (const auto &[week, r] : friday_of) {
    // The week is rebuilt from its value, so 202053 gives week 53 of 2020, and its Friday is
    // compared with python's.
    Datum friday{Kalenderwoche(week % 100, week / 100)};
    if (!(friday == Datum(int((*r)[2]), int((*r)[1]), int((*r)[0]), false)) && ++failures < 10)
      ADD_FAILURE() << "Friday of " << week << " is " << friday;
    if (friday.week_of_year().value() != week && ++failures < 10) ADD_FAILURE() << "cached week of " << week;
  }
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, KalenderwocheSweep, ::testing::Values("Europe/Berlin", "America/New_York"));
