/*
 * Holds the base cell rules and the convenience constructors of cH_EntryValueBase. Both
 * comparisons look first at the comparison family, then at the integers when both sides have one,
 * and finally at the texts. Each constructor picks a concrete cell class by argument type and
 * creates it with new.
 */
#include "Misc/EntryValueBase.h"

#include "Misc/EntryValueBool.h"
#include "Misc/EntryValueDouble.h"
#include "Misc/EntryValueIntString.h"

bool EntryValueBase::operator==(const EntryValueBase &b) const {
  // Cells of different families never compare equal.
  if (family() != b.family()) return false;
  const int a_int = int_value(), b_int = b.int_value();
  // An int of 5 with text "5" equals a cell with -1 and text "5", because the texts decide when
  // either side has -1.
  if (a_int != -1 && b_int != -1 && a_int != b_int) return false;
  return text() == b.text();
}

bool EntryValueBase::operator<(const EntryValueBase &b) const {
  bool less;
  // other_family orders cells of different families by family rank.
  if (other_family(b, &less)) return less;
  const int a_int = int_value(), b_int = b.int_value();
  if (a_int == -1 || b_int == -1 || a_int == b_int)
    return text() < b.text(); // std::string compares bytes as unsigned char
  return a_int < b_int;
}

cH_EntryValueBase::cH_EntryValueBase() : Handle<const EntryValueBase>(new EntryValueBase()) {}
cH_EntryValueBase::cH_EntryValueBase(int v) : Handle<const EntryValueBase>(new EntryValueIntString(v)) {}
cH_EntryValueBase::cH_EntryValueBase(std::int64_t v) : Handle<const EntryValueBase>(new EntryValueIntString(v)) {}
cH_EntryValueBase::cH_EntryValueBase(const std::string &v)
    : Handle<const EntryValueBase>(new EntryValueIntString(v)) {}
cH_EntryValueBase::cH_EntryValueBase(const char *v)
    : Handle<const EntryValueBase>(new EntryValueIntString(std::string(v ? v : ""))) {}
cH_EntryValueBase::cH_EntryValueBase(double v) : Handle<const EntryValueBase>(new EntryValueDouble(v)) {}
cH_EntryValueBase::cH_EntryValueBase(bool v) : Handle<const EntryValueBase>(new EntryValueBool(v)) {}
