/*
 * Comparisons of the inverted and ranking keys: other_family first settles any comparison with a
 * cell of another family, and only then are the wrapped values of two keys of the same class
 * compared.
 */
#include "widgets/EntryValueSort.h"

bool EntryValueInvert::operator==(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return false;
  return *value == *static_cast<const EntryValueInvert &>(b).value;
}

bool EntryValueInvert::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  // The operands are swapped, so an inverted 2 sorts before an inverted 1 because the wrapped 1 is
  // less than 2.
  return *static_cast<const EntryValueInvert &>(b).value < *value;
}

bool EntryValueSort::operator==(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return false;
  const EntryValueSort &o = static_cast<const EntryValueSort &>(b);
  return *sortvalue == *o.sortvalue && *oldkey == *o.oldkey;
}

bool EntryValueSort::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const EntryValueSort &o = static_cast<const EntryValueSort &>(b);
  if (*sortvalue < *o.sortvalue) return true;
  if (*o.sortvalue < *sortvalue) return false;
  // Equal ranking values fall back to the old key, so nodes with the same value keep distinct keys
  // and their previous order.
  return *oldkey < *o.oldkey;
}

bool EntryValueReverseSort::operator<(const EntryValueBase &b) const {
  bool less;
  if (other_family(b, &less)) return less;
  const EntryValueReverseSort &o = static_cast<const EntryValueReverseSort &>(b);
  // Ranking 5 sorts before ranking 3 here; equality and the tie step are the same as
  // EntryValueSort's.
  if (*o.sortvalue < *sortvalue) return true;
  if (*sortvalue < *o.sortvalue) return false;
  return *oldkey < *o.oldkey;
}
