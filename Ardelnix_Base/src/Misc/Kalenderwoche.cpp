#include "Misc/Kalenderwoche.h"

#include "Misc/Datum.h"

const char *Kalenderwoche::error::what() const noexcept { return "Kalenderwoche::error"; }

bool Kalenderwoche::is_valid(int value) {
  const int year = value / 100, week = value - 100 * year;
  return year >= 1970 && year <= 2100 && week >= 1 && week <= 53;
}

Kalenderwoche::Kalenderwoche(int week, int year) {
  if (year <= 1899) year += 1900;
  if (year <= 1969) year += 100;
  value_ = year * 100 + week;
  if (!is_valid(value_)) throw error();
}

namespace Ardelnix {

namespace {
const long week_seconds = 604800;

// Noon of the Monday of week 1 of a year: the week that holds the year's first Thursday.
std::time_t monday_of_week1(int year) {
  int w = 0;
  Datum::local_noon(1, 1, year, &w);
  const int shift = w == 0 ? 1 : w <= 4 ? 1 - w : 8 - w;
  return Datum::local_noon(1 + shift, 1, year);
}

// Whole weeks from a Monday noon to t; an hour of slack absorbs a change of daylight saving.
int weeks_since(std::time_t monday, std::time_t t) { return int((t - monday + 3600) / week_seconds) + 1; }
} // namespace

Kalenderwoche Datum::week_of_year() {
  check();
  if (year() < 1970 || year() > 2037) throw Datumsfehler(Datumsfehler::year_bit);
  if (cached_week()) return Kalenderwoche(cached_week(), year() - cached_offset());

  const std::time_t t = local_noon(day(), month(), year());
  int y = year();
  std::time_t monday = monday_of_week1(y);
  if (monday > t) monday = monday_of_week1(--y);
  int week = weeks_since(monday, t);
  if (week > 52) {
    const std::time_t next = monday_of_week1(y + 1);
    if (next <= t) {
      ++y;
      week = weeks_since(next, t);
    }
  }
  set_cache(week, year() - y);
  return Kalenderwoche(week, y);
}

Datum::Datum(const Kalenderwoche &kw) {
  int w = 0;
  const std::time_t jan1 = local_noon(1, 1, kw.year(), &w);
  const int to_friday = w == 0 ? 5 : w <= 4 ? 5 - w : 12 - w;
  *this = Datum(jan1 + (to_friday + (kw.week() - 1) * 7L) * 86400L);
  set_cache(kw.week(), year() - kw.year());
}

} // namespace Ardelnix
