/*
 * A yes/no cell with the texts "Ja" and "Nein" and the value 1 or 0. It keeps the base family and
 * rules, so two such cells order by their integers: no before yes.
 */
#ifndef ARDELNIX_MISC_ENTRYVALUEBOOL_H
#define ARDELNIX_MISC_ENTRYVALUEBOOL_H

#include "Misc/EntryValueBase.h"

// A yes/no cell: "Ja" / "Nein", integer 1 / 0.
class EntryValueBool : public EntryValueBase {
public:
  explicit EntryValueBool(bool v) : value_(v) {}

  std::string text() const override { return value_ ? "Ja" : "Nein"; }
  int int_value() const override { return value_ ? 1 : 0; }
  bool bool_value() const override { return value_; }
  double double_value() const override { return value_ ? 1.0 : 0.0; }

private:
  bool value_;
};

#endif
