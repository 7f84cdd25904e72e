#ifndef ARDELNIX_MISC_ENTRYVALUEDOUBLE_H
#define ARDELNIX_MISC_ENTRYVALUEDOUBLE_H

#include "Misc/EntryValueBase.h"

// A floating-point cell: the number text with "." (six significant digits), the integer truncated
// toward zero (-1 when the double has none in int range). Ordered by the double; NaN after numbers.
class EntryValueDouble : public EntryValueBase {
public:
  explicit EntryValueDouble(double v);

  std::string text() const override { return text_; }
  int int_value() const override { return int_; }
  double double_value() const override { return value_; }
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;
  int family() const override { return family_double; }

private:
  double value_;
  std::string text_;
  int int_;
};

#endif
