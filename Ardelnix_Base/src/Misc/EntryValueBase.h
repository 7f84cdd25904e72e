#ifndef ARDELNIX_MISC_ENTRYVALUEBASE_H
#define ARDELNIX_MISC_ENTRYVALUEBASE_H

// Cell values of list rows: immutable, reference-counted, comparable and printable. A plain
// EntryValueBase is the empty cell. -1 is the "no integer" marker: such a cell compares by its text.
//
// Ordering across classes: every class belongs to a comparison family. Cells of one family compare
// by the family's rules; cells of different families never compare equal and order by family
// rank, so that one column may mix classes and still be a strict weak order (the tree store keeps
// cells as ordered map keys). The base family (empty, text/integer and yes/no cells) ranks first.

#include "Misc/Handles.h"

#include <cstdint>
#include <string>

class EntryValueBase : public HandleContent {
public:
  // Family ranks; a new class with comparisons of its own picks a rank of its own.
  enum Family {
    family_base = 0,
    family_double = 10,
    family_fixed = 20,
    family_date = 30,
    family_month = 40,
    family_quarter = 50,
    family_week = 60,
    family_timestamp = 70
  };

  EntryValueBase() = default;
  ~EntryValueBase() override = default;

  virtual std::string display_text() const { return text(); }
  virtual std::string text() const { return std::string(); }
  // Base rules: with -1 on either side (or equal ints) the texts decide, byte-wise unsigned;
  // otherwise the ints.
  virtual bool operator==(const EntryValueBase &b) const;
  virtual bool operator<(const EntryValueBase &b) const;
  virtual double double_value() const { return -1.0; }
  virtual bool bool_value() const { return false; }
  virtual double display_double() const { return double_value(); }
  // An integer other than -1 or a non-empty text.
  virtual bool has_value() const { return int_value() != -1 || !text().empty(); }
  virtual int display_int() const { return int_value(); }
  virtual int int_value() const { return -1; }
  virtual int family() const { return family_base; }

  bool operator!=(const EntryValueBase &b) const { return !(*this == b); }

  // Date rules: an invalid value equals every invalid one and sorts after every valid one.
  // True when validity alone decides; *less then holds a < b, *equal a == b.
  static bool validity_decides(bool a_valid, bool b_valid, bool *less, bool *equal) {
    if (a_valid && b_valid) return false;
    *less = a_valid;
    *equal = !a_valid && !b_valid;
    return true;
  }

protected:
  // For a derived class: true when b belongs to another family; *less then holds this < b.
  bool other_family(const EntryValueBase &b, bool *less) const {
    if (family() == b.family()) return false;
    *less = family() < b.family();
    return true;
  }
};

// A handle to a constant cell. The constructors create the cell with new.
class cH_EntryValueBase : public Handle<const EntryValueBase> {
public:
  cH_EntryValueBase();                       // the empty cell (not a null handle)
  cH_EntryValueBase(int v);                  // EntryValueIntString
  cH_EntryValueBase(std::int64_t v);         // EntryValueIntString (a row id)
  cH_EntryValueBase(const std::string &v);   // EntryValueIntString
  cH_EntryValueBase(const char *v);          // EntryValueIntString, not a yes/no cell
  cH_EntryValueBase(double v);               // EntryValueDouble
  cH_EntryValueBase(bool v);                 // EntryValueBool
  // Takes a cell made by the caller (a null pointer gives the null handle).
  cH_EntryValueBase(const EntryValueBase *p) : Handle<const EntryValueBase>(p) {}
  template <class U> cH_EntryValueBase(const Handle<U> &h) : Handle<const EntryValueBase>(h) {}
};

#endif
