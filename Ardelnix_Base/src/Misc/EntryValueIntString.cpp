/*
 * Text-with-integer cells are built from a number or a text, and two of them compare directly. The
 * integers decide when both cells have one and they differ; otherwise the texts decide. Cells of
 * any other class go to the base rules.
 */
#include "Misc/EntryValueIntString.h"

#include "auto_conversion.h"

#include <cctype>
#include <typeinfo>

EntryValueIntString::EntryValueIntString(std::int64_t v) : int_(v), text_(int64_text(v)) {}

// The -1 default stands until a digit is found after the white space, so a leading sign leaves no
// integer.
EntryValueIntString::EntryValueIntString(const std::string &s) : int_(-1), text_(s) {
  const char *p = s.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (std::isdigit(static_cast<unsigned char>(*p))) int_ = int64_from_text(p);
}

bool EntryValueIntString::operator==(const EntryValueBase &b) const {
  if (typeid(b) != typeid(EntryValueIntString)) return EntryValueBase::operator==(b);
  const EntryValueIntString &o = static_cast<const EntryValueIntString &>(b);
  // "42" and "042" share the integer 42 but still differ, because their texts differ.
  if (int_ != -1 && o.int_ != -1 && int_ != o.int_) return false;
  return text_ == o.text_;
}

bool EntryValueIntString::operator<(const EntryValueBase &b) const {
  if (typeid(b) != typeid(EntryValueIntString)) return EntryValueBase::operator<(b);
  const EntryValueIntString &o = static_cast<const EntryValueIntString &>(b);
  // "042" sorts before "42" by text, yet 9 sorts before 10 by integer although "10" < "9" as
  // texts.
  if (int_ == -1 || o.int_ == -1 || int_ == o.int_) return text_ < o.text_;
  return int_ < o.int_;
}
