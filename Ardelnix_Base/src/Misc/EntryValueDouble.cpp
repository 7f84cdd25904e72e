/*
 * Fixes the text and the truncated integer at construction. Comparisons use only the double: NaN
 * equals NaN and sorts after every number.
 */
#include "Misc/EntryValueDouble.h"

#include "auto_conversion.h"

#include <cmath>

EntryValueDouble::EntryValueDouble(double v) : value_(v), text_(double_text(v)), int_(-1) {
  const double t = std::trunc(v);
  // The bounds accept the truncated values that fit in int: 3.9 gives 3, -2.5 gives -2, and 1e10
  // keeps -1.
  if (t > -2147483649.0 && t < 2147483648.0) int_ = int(t);
}

bool EntryValueDouble::operator==(const EntryValueBase &b) const {
  const auto *o = dynamic_cast<const EntryValueDouble *>(&b);
  if (!o) return false;
  return value_ == o->value_ || (std::isnan(value_) && std::isnan(o->value_));
}

bool EntryValueDouble::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const auto *o = dynamic_cast<const EntryValueDouble *>(&b);
  if (!o) return false;
  if (std::isnan(value_)) return false;
  return std::isnan(o->value_) || value_ < o->value_;
}
