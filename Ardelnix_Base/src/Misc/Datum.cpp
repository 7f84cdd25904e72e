/*
 * Implements the packed calendar date. Day, month and year sit in the upper bits of one 32-bit
 * word, above an 8-bit cache of week and offset, and are read and written through field and
 * set_field. The constructors and parsers reject impossible dates before packing them. Checked
 * operations call check first and then work on the unpacked numbers; the arithmetic results are
 * packed with set, which clears the cache. Weekday and local time come from the C library's mktime
 * and localtime_r.
 */
#include "Misc/Datum.h"

#include <ostream>

namespace Ardelnix {

namespace {
// Days in a common year before the first of each month, indexed by month - 1; for March (index 2)
// this is 31 + 28 = 59. Leap days are added by the callers.
const int days_before_month[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}

const char *Datumsfehler::what() const noexcept { return "Ardelnix::Datumsfehler"; }

std::ostream &operator<<(std::ostream &o, const Datumsfehler &e) {
  // The letters appear in the order d, m, y; bits 5 print "dy".
  if (e.bits & Datumsfehler::day_bit) o << 'd';
  if (e.bits & Datumsfehler::month_bit) o << 'm';
  if (e.bits & Datumsfehler::year_bit) o << 'y';
  return o;
}

const char *Datum::Formatfehler::what() const noexcept { return "Ardelnix::Datum::Formatfehler"; }

int Datum::month_length(int month, int year) {
  if (month == 2) return is_leap_year(year) ? 29 : 28;
  if (month < 1 || month > 12) return 31; // the month itself is reported, not the day
  // Months 1..7 have 31 days when odd, and months 8..12 have 31 when even; month >> 3 flips the
  // parity for 8..12. April gives (4+0+1)%2 = 1, so 30; August gives (8+1+1)%2 = 0, so 31;
  // September gives 30.
  return 31 - ((month + (month >> 3) + 1) % 2);
}

void Datum::set(int day, int month, int year) {
  // Zeroing the whole word also clears the week and offset cache, so every date made through set
  // has no cached week.
  word_ = 0;
  // The fields hold day 0..31, month 0..15 and year 0..4095; set_field masks wider values, so
  // callers must judge the numbers first.
  set_field(day_shift, 5, unsigned(day));
  set_field(month_shift, 4, unsigned(month));
  set_field(year_shift, 12, unsigned(year));
}

Datum::Datum(int day, int month, int year, bool expand) {
  // With expand, 24 becomes 2024 and 85 becomes 1985.
  if (expand && year >= 0 && year <= 99) year += year < 70 ? 2000 : 1900;
  // judged before packing, so that a year 6120 or a day 33 cannot wrap into a valid date
  if (const int bits = error_bits(day, month, year)) throw Datumsfehler(bits);
  set(day, month, year);
}

Datum::Datum(std::time_t t) {
  std::tm tm{};
  // The year bound matches the 12-bit year field. A failed localtime_r or a year outside 0..4095
  // leaves word_ at 0, which is the null date.
  if (localtime_r(&t, &tm) && tm.tm_year >= -1900 && tm.tm_year <= 4095 - 1900)
    set(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

Datum Datum::current() { return Datum(std::time(nullptr)); }

Datum Datum::last_date() { return Datum(31, 12, 2999, false); }

bool Datum::is_valid() const noexcept {
  // The day is not held against the month's length, so 31.2.2024 passes here while check throws.
  return day() != 0 && month() >= 1 && month() <= 12 && year() >= 1800 && year() <= 2999;
}

int Datum::error_bits(int day, int month, int year) {
  int bits = 0;
  // All three rules are tested, so the bits can combine. With a bad month, month_length gives 31,
  // so the day is judged only against 31.
  if (day < 1 || day > month_length(month, year)) bits |= Datumsfehler::day_bit;
  if (month < 1 || month > 12) bits |= Datumsfehler::month_bit;
  if (year < 1800 || year > 2999) bits |= Datumsfehler::year_bit;
  return bits;
}

void Datum::check() const {
  if (const int bits = error_bits(day(), month(), year())) throw Datumsfehler(bits);
}

bool Datum::operator<(const Datum &b) const {
  check();
  b.check();
  // year, month and day lie in falling significance above the cache bits
  return (word_ & date_mask) < (b.word_ & date_mask);
}

int Datum::cached_offset() const {
  // The 2-bit field is read as signed: stored 2 gives -2 and 3 gives -1.
  const int v = field(offset_shift, 2);
  return v >= 2 ? v - 4 : v;
}

void Datum::set_cache(int week, int offset) {
  set_field(week_shift, 6, unsigned(week));
  // Masking stores a negative offset in two bits; -1 becomes 3, which cached_offset reads back as
  // -1.
  set_field(offset_shift, 2, unsigned(offset) & 3u);
}

Datum &Datum::operator++() {
  check();
  int d = day() + 1, m = month(), y = year();
  // 31.12.2024 rolls over to 1.1.2025.
  if (d > month_length(m, y)) {
    d = 1;
    if (++m > 12) m = 1, ++y;
  }
  set(d, m, y);
  return *this;
}

Datum Datum::operator++(int) {
  Datum before = *this;
  ++*this;
  return before;
}

Datum &Datum::operator--() {
  check();
  int d = day() - 1, m = month(), y = year();
  if (d < 1) {
    // 1.3.2024 steps back to 29.2.2024, because month_length is asked after the month has been
    // decremented.
    if (--m < 1) m = 12, --y;
    d = month_length(m, y);
  }
  set(d, m, y);
  return *this;
}

Datum Datum::operator--(int) {
  Datum before = *this;
  --*this;
  return before;
}

Datum Datum::shifted(long long days) const {
  check();
  long long d = day() + days;
  int m = month(), y = year();
  // The loop walks month by month. 30.1.2023 + 35 gives d = 65, then 34 after January and 6 after
  // February, so the result is 6.3.2023.
  while (d > month_length(m, y)) {
    d -= month_length(m, y);
    if (++m > 12) m = 1, ++y;
  }
  // 5.3.2023 - 10 gives d = -5, which becomes 23 in February, so the result is 23.2.2023.
  while (d < 1) {
    if (--m < 1) m = 12, --y;
    d += month_length(m, y);
  }
  Datum r;
  r.set(int(d), m, y);
  return r;
}

Datum Datum::operator+(int days) const { return shifted(days); }

// The value is widened before it is negated, so INT_MIN does not overflow int.
Datum Datum::operator-(int days) const { return shifted(-static_cast<long long>(days)); }

Datum Datum::add_months(unsigned n) const {
  check();
  // The month is counted from January as zero-based in unsigned long long, so a large n cannot
  // overflow. For 15.11.2024 + 3, months = 13, which gives 15.2.2025.
  const unsigned long long months = static_cast<unsigned long long>(month() - 1) + n;
  int y = year() + int(months / 12);
  int m = int(months % 12) + 1;
  int d = day();
  // 31.1.2024 + 1 gives month 2 with d = 31 > 29, so the result is 1.3.2024.
  if (d > month_length(m, y)) {
    d = 1;
    if (++m > 12) m = 1, ++y;
  }
  Datum r;
  r.set(d, m, y);
  return r;
}

Datum Datum::add_years(int n) const {
  check();
  Datum r;
  // The day is clamped even when the target year is a leap year.
  r.set(day() == 29 && month() == 2 ? 28 : day(), month(), year() + n);
  return r;
}

Datum Datum::first_of_year() const {
  check();
  Datum r;
  r.set(1, 1, year());
  return r;
}

int Datum::day_of_year() const {
  check();
  // For 1.3.2024 this gives 59 + 1 + 1 = 61.
  return days_before_month[month() - 1] + day() + (month() > 2 && is_leap_year(year()) ? 1 : 0);
}

std::time_t Datum::local_noon(int day, int month, int year, int *wday) {
  std::tm tm{};
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_hour = 12;
  // A tm_isdst of -1 lets mktime decide daylight saving, and noon keeps the day clear of
  // transitions around midnight. mktime normalises tm and sets tm_wday.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (wday) *wday = tm.tm_wday;
  return t;
}

int Datum::weekday() const {
  check();
  int w = 0;
  local_noon(day(), month(), year(), &w);
  // Maps C's Sunday 0 to 6 and Monday 1 to 0.
  return (w + 6) % 7;
}

int Datum::to_yyyymmdd() const {
  check();
  // 5.3.2024 gives 20240305.
  return year() * 10000 + month() * 100 + day();
}

long Datum::day_number() const {
  // No check happens here; operator- checks both dates first. For y = 2000 the leap count is 500 -
  // 20 + 5 = 485.
  const long y = year();
  // the leap years before y, year 0 among them
  return 365 * y + (y + 3) / 4 - (y + 99) / 100 + (y + 399) / 400 + days_before_month[month() - 1] + day() +
         (month() > 2 && is_leap_year(year()) ? 1 : 0);
}

int Datum::operator-(const Datum &b) const {
  check();
  b.check();
  // 1.3.2024 - 28.2.2024 gives 2.
  return int(day_number() - b.day_number());
}

std::ostream &operator<<(std::ostream &o, const Datum &d) {
  // A stream's width applies only to the next item, so it is saved and set again for the month.
  const std::streamsize w = o.width();
  o << d.day() << '.';
  o.width(w);
  return o << d.month() << '.' << d.year();
}

} // namespace Ardelnix
