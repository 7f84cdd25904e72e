#ifndef ARDELNIX_MISC_DATUM_H
#define ARDELNIX_MISC_DATUM_H

// The calendar date: day, month and year packed into one 32-bit word together with a cache of the
// date's calendar week. The null date (all zeros) stands for a missing date everywhere.
//
// Gregorian leap years (1900 and 2100 are none, 2000 is one), as the C library's times have them;
// valid years are 1800..2999.

#include <cstdint>
#include <ctime>
#include <exception>
#include <iosfwd>
#include <string>

class Kalenderwoche;
class ParamList;
class Query_Row;

namespace Ardelnix {

// An invalid date. bits: 1 the day, 2 the month, 4 the year is wrong.
class Datumsfehler : public std::exception {
public:
  enum { day_bit = 1, month_bit = 2, year_bit = 4 };
  explicit Datumsfehler(int b) : bits(b) {}
  const char *what() const noexcept override;
  int bits;
};
// "d", "m" and "y" for the set bits, in this order.
std::ostream &operator<<(std::ostream &o, const Datumsfehler &e);

class Datum {
public:
  // A text that no date parser understands.
  class Formatfehler : public std::exception {
  public:
    const char *what() const noexcept override;
  };

  // The null date.
  Datum() noexcept = default;
  // With expand, years 0..69 become 2000..2069 and 70..99 become 1970..1999. Throws Datumsfehler
  // for an impossible date; the numbers are judged as given, before they are packed.
  Datum(int day, int month, int year, bool expand = true);
  // The local date of a time value, unchecked; the null date when it has none in years 0..4095.
  explicit Datum(std::time_t t);
  // The Friday of the week, with the week cached.
  explicit Datum(const Kalenderwoche &week);

  static Datum current();
  static Datum last_date(); // 31.12.2999

  int day() const { return field(day_shift, 5); }
  int month() const { return field(month_shift, 4); }
  int year() const { return field(year_shift, 12); }

  // Day not 0, month 1..12, year 1800..2999; the day is not held against the month's length.
  bool is_valid() const noexcept;
  // Throws Datumsfehler with every failed rule, the day held against the month's length.
  void check() const;
  bool is_null() const { return (word_ & date_mask) == 0; }

  // The cache takes no part: the same day, month and year are the same date.
  bool operator==(const Datum &b) const { return (word_ & date_mask) == (b.word_ & date_mask); }
  bool operator!=(const Datum &b) const { return !(*this == b); }
  // These check both dates first.
  bool operator<(const Datum &b) const;
  bool operator>(const Datum &b) const { return b < *this; }
  bool operator<=(const Datum &b) const { return !(b < *this); }
  bool operator>=(const Datum &b) const { return !(*this < b); }

  // Arithmetic checks the date it starts from; the result is not checked (31.12.2999 + 1 gives
  // 1.1.3000, which the next operation rejects) and has no cached week.
  Datum &operator++();
  Datum operator++(int);
  Datum &operator--();
  Datum operator--(int);
  Datum operator+(int days) const;
  Datum operator-(int days) const;
  Datum &operator+=(int days) { return *this = *this + days; }
  Datum &operator-=(int days) { return *this = *this - days; }
  // A day beyond the target month gives the 1st of the month after it (31.1. + 1 = 1.3.).
  Datum add_months(unsigned n) const;
  // 29 February always becomes 28 February.
  Datum add_years(int n) const;
  Datum first_of_year() const;
  int day_of_year() const;   // 1..366
  int weekday() const;       // Monday 0 .. Sunday 6, from the C library at 12:00 local time
  int to_yyyymmdd() const;
  // Days from b to this date; negative when this date is earlier.
  int operator-(const Datum &b) const;

  // The ISO week; fills the week cache. Throws Datumsfehler (bits 4 for a year outside
  // 1970..2037). Callers that meet such dates (a result list grouped by week) must catch it.
  Kalenderwoche week_of_year();

  // Texts; each checks the date first except the stream form and sql_literal.
  std::string iso_text() const;                    // "2024-3-5"
  const char *long_text() const;                   // "5 Mar 2024", translated; static buffer
  void long_text(char *buf, int size) const;
  void write_text(char *buf, int size) const;      // "5.3.2024"
  std::string to_string() const;                   // "5.3.2024"
  const char *padded_text() const;                 // "05.03.2024"; static buffer
  std::string day_month_text() const;              // "5.3."
  std::string sql_literal() const;                 // " '2024-3-5' ", or " null " when invalid

  // YYYYMMDD (8 or more digits), DDMMYY, YYYY-M-D or D.M.Y; two-digit years 0..49 are 20xx and
  // 50..99 are 19xx. Blank text gives the null date. Throws Formatfehler or Datumsfehler. end (may
  // be null) receives the position after the date.
  static Datum from_sql_text(const char *text, const char **end = nullptr);
  // DD.MM.YYYY or MM/DD/YY; "" and "01/01/00" give the null date.
  static Datum from_text(const char *text);

  static int month_length(int month, int year);
  // The Datumsfehler bits of a day, month and year; 0 for a possible date.
  static int error_bits(int day, int month, int year);
  // 12:00 local time of a day (daylight saving left to the C library); the C library's weekday
  // (Sunday 0) goes to *wday. Out-of-range days are carried into the next months.
  static std::time_t local_noon(int day, int month, int year, int *wday = nullptr);
  static bool is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

private:
  enum : unsigned {
    week_shift = 0,
    offset_shift = 6,
    day_shift = 11,
    month_shift = 16,
    year_shift = 20,
    cache_mask = 0xFFu,
    date_mask = 0xFFFFF800u
  };
  int field(unsigned shift, unsigned bits) const { return int((word_ >> shift) & ((1u << bits) - 1)); }
  void set_field(unsigned shift, unsigned bits, unsigned v) {
    const std::uint32_t m = ((1u << bits) - 1) << shift;
    word_ = (word_ & ~m) | ((v << shift) & m);
  }
  void set(int day, int month, int year); // clears the cache
  Datum shifted(long long days) const;    // either way
  int cached_week() const { return field(week_shift, 6); }
  int cached_offset() const; // -2..1
  void set_cache(int week, int offset);
  // Days since 1 January of year 0.
  long day_number() const;

  std::uint32_t word_ = 0;
};

// Day, month and year as stream numbers; width and fill apply to the day and the month. No check.
std::ostream &operator<<(std::ostream &o, const Datum &d);

// Up to width characters: leading blanks skipped, then every digit taken, anything else passed over.
int read_digit_field(const char *text, int width);

} // namespace Ardelnix

// SQL: a valid date binds as "Y-M-D" (type 1082), any other as NULL; NULL reads as the null date.
ParamList &operator<<(ParamList &p, const Ardelnix::Datum &d);
Query_Row &operator>>(Query_Row &r, Ardelnix::Datum &d);

#endif
