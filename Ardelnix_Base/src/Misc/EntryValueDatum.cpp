/*
 * Implements the text and comparisons of the four calendar cells. Date and month cells go through
 * date_equal and date_less, which first let validity decide and then compare an integer key.
 * Quarter and week cells compare their own fields. Each operator< orders by family first. Each
 * comparison then uses dynamic_cast, so a cell of another class is never equal and never less.
 */
#include "Misc/EntryValueDatum.h"

#include <cstdio>

using Ardelnix::Datum;

namespace {
// These English names are not translated; the index month() - 1 is used only after is_valid.
const char *const month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The date rules on a key of valid dates.
template <class Key> bool date_equal(const Datum &a, const Datum &b, Key key) {
  bool less, equal;
  if (EntryValueBase::validity_decides(a.is_valid(), b.is_valid(), &less, &equal)) return equal;
  // The key is applied only when both dates are valid.
  return key(a) == key(b);
}
template <class Key> bool date_less(const Datum &a, const Datum &b, Key key) {
  bool less, equal;
  if (EntryValueBase::validity_decides(a.is_valid(), b.is_valid(), &less, &equal)) return less;
  return key(a) < key(b);
}
// March 2024 gives 20240003; the day takes no part, so all days of a month are equal.
int year_month(const Datum &d) { return d.year() * 10000 + d.month(); }
// 5.3.2024 gives 20240305.
int year_month_day(const Datum &d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
} // namespace

std::string EntryValueDatum::text() const { return date_.is_valid() ? date_.long_text() : std::string(); }

bool EntryValueDatum::operator==(const EntryValueBase &b) const {
  const auto *o = dynamic_cast<const EntryValueDatum *>(&b);
  return o && date_equal(date_, o->date_, year_month_day);
}

bool EntryValueDatum::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const auto *o = dynamic_cast<const EntryValueDatum *>(&b);
  // A cell of the same family but another class gives false both ways.
  return o && date_less(date_, o->date_, year_month_day);
}

std::string EntryValueMonat::text() const {
  if (!date_.is_valid()) return std::string();
  char buf[32];
  // 2026 gives "March'26".
  std::snprintf(buf, sizeof buf, "%s'%02d", month_names[date_.month() - 1], date_.year() % 100);
  return buf;
}

bool EntryValueMonat::operator==(const EntryValueBase &b) const {
  const auto *o = dynamic_cast<const EntryValueMonat *>(&b);
  return o && date_equal(date_, o->date_, year_month);
}

bool EntryValueMonat::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const auto *o = dynamic_cast<const EntryValueMonat *>(&b);
  return o && date_less(date_, o->date_, year_month);
}

std::string EntryValueQuartal::text() const { return std::to_string(quarter_) + ".Q/" + std::to_string(year_); }

bool EntryValueQuartal::operator==(const EntryValueBase &b) const {
  const auto *o = dynamic_cast<const EntryValueQuartal *>(&b);
  return o && quarter_ == o->quarter_ && year_ == o->year_;
}

bool EntryValueQuartal::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const auto *o = dynamic_cast<const EntryValueQuartal *>(&b);
  // The int value year * 10000 + quarter orders by year, then quarter; 2.Q/2026 is 20260002.
  return o && int_value() < o->int_value();
}

std::string EntryValueKalenderwoche::text() const {
  if (!Kalenderwoche::is_valid(value_)) return std::string();
  char buf[16];
  // 202607 gives week 7 and year 26, so "7'26".
  std::snprintf(buf, sizeof buf, "%d'%02d", value_ % 100, (value_ / 100) % 100);
  return buf;
}

bool EntryValueKalenderwoche::operator==(const EntryValueBase &b) const {
  const auto *o = dynamic_cast<const EntryValueKalenderwoche *>(&b);
  return o && value_ == o->value_;
}

bool EntryValueKalenderwoche::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const auto *o = dynamic_cast<const EntryValueKalenderwoche *>(&b);
  return o && value_ < o->value_;
}
