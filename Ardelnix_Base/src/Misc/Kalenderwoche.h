#ifndef ARDELNIX_MISC_KALENDERWOCHE_H
#define ARDELNIX_MISC_KALENDERWOCHE_H

// An ISO 8601 calendar week held as year * 100 + week. Every existing week is valid: year
// 1970..2100, week 1..53. Datum::week_of_year gives the week of a date, Datum(const Kalenderwoche&)
// its Friday.

#include <exception>

class Kalenderwoche {
public:
  class error : public std::exception {
  public:
    const char *what() const noexcept override;
  };

  // Completes the year (up to 1899 + 1900, then up to 1969 + 100: 24 -> 2024, 70 -> 1970,
  // 1969 -> 2069) and throws error for a week outside the valid range.
  Kalenderwoche(int week, int year);

  int value() const { return value_; } // year * 100 + week
  int week() const { return value_ % 100; }
  int year() const { return value_ / 100; }

  bool operator==(const Kalenderwoche &b) const { return value_ == b.value_; }
  bool operator!=(const Kalenderwoche &b) const { return value_ != b.value_; }
  bool operator<(const Kalenderwoche &b) const { return value_ < b.value_; }

  // The range check on a value year * 100 + week.
  static bool is_valid(int value);

private:
  int value_;
};

#endif
