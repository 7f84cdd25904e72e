/*
 * Time-stamp cells are formatted with the classic locale and compared against other time stamps.
 * validity_decides sees the two validity flags first; the times themselves are compared only when
 * it leaves the pair open.
 */
#include "Misc/EntryValueTimeStamp.h"

#include <locale>
#include <sstream>

std::string EntryValueTimeStamp::text() const {
  // An invalid date is never streamed.
  if (!time_.valid()) return std::string();
  std::ostringstream o;
  o.imbue(std::locale::classic()); // a user's locale would group the year and comma the offset
  o << time_;
  return o.str();
}

bool EntryValueTimeStamp::operator==(const EntryValueBase &b) const {
  const auto *o = dynamic_cast<const EntryValueTimeStamp *>(&b);
  // Unlike ordering, equality has no fallback for other classes: any cell that is not a time stamp
  // is unequal.
  if (!o) return false;
  bool less, equal;
  if (validity_decides(time_.valid(), o->time_.valid(), &less, &equal)) return equal;
  return time_ == o->time_;
}

bool EntryValueTimeStamp::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const auto *o = dynamic_cast<const EntryValueTimeStamp *>(&b);
  if (!o) return false;
  bool equal;
  if (validity_decides(time_.valid(), o->time_.valid(), &less, &equal)) return less;
  return time_ < o->time_;
}
