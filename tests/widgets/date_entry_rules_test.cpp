// The date field's rules without a display: the clamped day, the value of the week page and the
// typed year of the year fields.

#include "widgets/date_entry_rules.h"

#include "Misc/Kalenderwoche.h"

#include <gtest/gtest.h>

#include <string>

using Ardelnix::Datum;
using date_entry::clamped_day;
using date_entry::typed_year;
using date_entry::week_page_date;

namespace {

struct DayCase {
  int day, month, year, expected;
};

// The two ranges of the date page's year field and of the week page's week-year field.
const double date_lower = 1800, date_upper = 2100;
const double week_lower = 1900, week_upper = 2099;

}  // namespace

TEST(DateEntryClampedDay, LowersTheDayToTheMonthsLength) {
  const DayCase cases[] = {
      {31, 4, 2024, 30},  {31, 6, 2023, 30},  {31, 2, 2023, 28}, {29, 2, 2023, 28}, {31, 2, 2024, 29},
      {30, 2, 1900, 28},  {31, 2, 2100, 28},  {31, 2, 2000, 29}, {31, 12, 2024, 31}, {31, 1, 2024, 31},
      {31, 8, 2024, 31},  {30, 11, 2024, 30}, {15, 2, 2023, 15}, {1, 4, 1800, 1},
  };
  for (const DayCase &c : cases)
    EXPECT_EQ(clamped_day(c.day, c.month, c.year), c.expected) << c.day << "." << c.month << "." << c.year;
}

TEST(DateEntryClampedDay, AClampedDayAlwaysMakesADateTheClassAccepts) {
  for (int year : {1800, 1900, 2023, 2024, 2100})
    for (int month = 1; month <= 12; ++month) EXPECT_NO_THROW(Datum(clamped_day(31, month, year), month, year));
}

TEST(DateEntryWeekPage, IsTheFridayOfTheCompletedWeek) {
  EXPECT_EQ(week_page_date(10, 2024), Datum(8, 3, 2024));
  EXPECT_EQ(week_page_date(10, 2024).weekday(), 4);
  // a week-year up to 1969 is one of the next century
  EXPECT_EQ(week_page_date(10, 1969), Datum(8, 3, 2069));
  EXPECT_EQ(week_page_date(10, 1970), Datum(6, 3, 1970));
  EXPECT_EQ(week_page_date(10, 24), Datum(8, 3, 2024));
  // 2023 has 52 weeks; its week 53 passes the range check and is the Friday after week 52's
  EXPECT_EQ(week_page_date(53, 2023), Datum(5, 1, 2024));
  EXPECT_EQ(week_page_date(1, 2100), Datum(Kalenderwoche(1, 2100)));
}

TEST(DateEntryWeekPage, RefusesWeeksAndYearsOutsideTheRange) {
  EXPECT_THROW(week_page_date(54, 2024), Kalenderwoche::error);
  EXPECT_THROW(week_page_date(56, 2024), Kalenderwoche::error);
  EXPECT_THROW(week_page_date(0, 2024), Kalenderwoche::error);
  EXPECT_THROW(week_page_date(10, 2101), Kalenderwoche::error);
}

TEST(DateEntryTypedYear, ExpandsOneOrTwoDigitsBeforeTheFieldClamps) {
  const struct {
    const char *text;
    double date_field, week_field;
  } cases[] = {
      {"24", 2024, 2024},     {"0", 2000, 2000},      {"00", 2000, 2000},     {"69", 2069, 2069},
      {"70", 1970, 1970},     {"99", 1999, 1999},     {"7", 2007, 2007},      {" 24 ", 2024, 2024},
      {"1999", 1999, 1999},   {"2150", 2100, 2099},   {"1969", 1969, 1969},   {"1850", 1850, 1900},
      {"100", 1800, 1900},    {"", 1800, 1900},       {"abc", 1800, 1900},    {"2024x", 2024, 2024},
      {"-5", 1800, 1900},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(typed_year(c.text, date_lower, date_upper), c.date_field) << '"' << c.text << '"';
    EXPECT_EQ(typed_year(c.text, week_lower, week_upper), c.week_field) << '"' << c.text << '"';
  }
}

TEST(DateEntryTypedYear, AWeekYearTypedAs1969ReadsAs2069) {
  const double kept = typed_year("1969", week_lower, week_upper);
  EXPECT_EQ(week_page_date(10, int(kept)), Datum(8, 3, 2069));
}
