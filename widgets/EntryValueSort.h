#ifndef NORVANE_WIDGETS_ENTRYVALUESORT_H
#define NORVANE_WIDGETS_ENTRYVALUESORT_H

// The keys the tree store files its nodes under besides plain cells: an inverted column's cells,
// and the ranking keys (ranking value, then the node's previous key). Their text and integer are
// those of the wrapped cell. Each class compares only with its own class; against any other cell
// it orders by family rank, so a map never sees an inconsistent order.

#include "Misc/EntryValueBase.h"

class EntryValueInvert : public EntryValueBase {
 public:
  enum { family_invert = 1000 };
  explicit EntryValueInvert(const cH_EntryValueBase &v) : value(v) {}

  std::string text() const override { return value->text(); }
  int int_value() const override { return value->int_value(); }
  int family() const override { return family_invert; }
  bool operator==(const EntryValueBase &b) const override;
  // Reversed: b's value is less than ours.
  bool operator<(const EntryValueBase &b) const override;

 private:
  cH_EntryValueBase value;
};

// Ranking key: ascending by the ranking value, ties by the old key.
class EntryValueSort : public EntryValueBase {
 public:
  enum { family_sort = 1010 };
  EntryValueSort(const cH_EntryValueBase &s, const cH_EntryValueBase &old) : sortvalue(s), oldkey(old) {}

  std::string text() const override { return oldkey->text(); }
  int int_value() const override { return oldkey->int_value(); }
  int family() const override { return family_sort; }
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;

 protected:
  cH_EntryValueBase sortvalue;
  cH_EntryValueBase oldkey;
};

// Ranking key, highest ranking value first; ties still ascending by the old key.
class EntryValueReverseSort : public EntryValueSort {
 public:
  enum { family_reverse_sort = 1020 };
  EntryValueReverseSort(const cH_EntryValueBase &s, const cH_EntryValueBase &old) : EntryValueSort(s, old) {}

  int family() const override { return family_reverse_sort; }
  bool operator<(const EntryValueBase &b) const override;
};

#endif
