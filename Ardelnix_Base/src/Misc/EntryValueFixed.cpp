/*
 * Fixed-point cells render their stored text and grouped value, round to an integer, and compare
 * by scaled integer, decimals and flag. Ordering rescales both scaled integers to the larger
 * decimal count, so cells with different decimals compare by exact value first.
 */
#include "Misc/EntryValueFixed.h"

std::string EntryValueFixedBase::text() const {
  return stored_text_ + fixedpoint_text(scaled_, decimals_, false, 0, ".", ",");
}

int EntryValueFixedBase::int_value() const {
  // With no decimals the scaled value already is the whole number.
  if (decimals_ <= 0) return scaled_;
  // With 2 decimals the unit is 100: scaled 1250 gives (1250 + 50) / 100 = 13.
  const std::int64_t unit = fixedpoint_unit(decimals_);
  return int((scaled_ + unit / 2) / unit); // truncates toward zero, also for negative values
}

bool EntryValueFixedBase::operator==(const EntryValueBase &b) const {
  const auto *o = dynamic_cast<const EntryValueFixedBase *>(&b);
  // matches the order below: the same value with the same decimals and flag
  return o && scaled_ == o->scaled_ && decimals_ == o->decimals_ && flag_ == o->flag_;
}

bool EntryValueFixedBase::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const auto *o = dynamic_cast<const EntryValueFixedBase *>(&b);
  if (!o) return false;
  // Worked case: 1,5 (15, one decimal) against 1,50 (150, two decimals) gives d = 2 and 150
  // against 150, so the decimals decide and the one-decimal cell comes first.
  const int d = decimals_ > o->decimals_ ? decimals_ : o->decimals_;
  const std::int64_t a_exact = scaled_ * fixedpoint_unit(d - decimals_);
  const std::int64_t b_exact = o->scaled_ * fixedpoint_unit(d - o->decimals_);
  if (a_exact != b_exact) return a_exact < b_exact;
  if (decimals_ != o->decimals_) return decimals_ < o->decimals_;
  return flag_ < o->flag_;
}
