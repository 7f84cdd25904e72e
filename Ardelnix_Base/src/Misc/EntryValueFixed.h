#ifndef ARDELNIX_MISC_ENTRYVALUEFIXED_H
#define ARDELNIX_MISC_ENTRYVALUEFIXED_H

#include "Misc/EntryValueBase.h"
#include "fixedpoint.h"

#include <cstdint>

// A fixed-point cell: a stored text followed by the value with "." between thousands and "," before
// the decimals, trailing zeros kept (1234567 with 2 decimals: "12.345,67"). Its integer is the value
// rounded to whole units, halves up, the division truncating toward zero (-10,50 gives -10).
//
// All fixed-point cells form one family, whatever their number of decimals: they order by their
// exact value (a 1-decimal and a 2-decimal cell share a torque column); equal values of different
// classes order by decimals, then by flag.
class EntryValueFixedBase : public EntryValueBase {
public:
  std::string text() const override;
  int int_value() const override;
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;
  int family() const override { return family_fixed; }

  std::int32_t scaled() const { return scaled_; }
  int decimals() const { return decimals_; }
  bool flag() const { return flag_; }
  const std::string &stored_text() const { return stored_text_; }

protected:
  EntryValueFixedBase(std::int32_t scaled, int decimals, bool flag, const std::string &stored_text)
      : scaled_(scaled), decimals_(decimals), flag_(flag), stored_text_(stored_text) {}

private:
  std::int32_t scaled_;
  int decimals_;
  bool flag_;
  std::string stored_text_;
};

// The four arguments tell the instances apart (the export treats <1,..,false> as text and
// <2,..,false> as a number); F and L take no part, the value is always held in 32 bits.
template <int N, class F = double, class L = long, bool Flag = false>
class EntryValueFixed : public EntryValueFixedBase {
public:
  explicit EntryValueFixed(const fixedpoint<N> &v, const std::string &stored_text = std::string())
      : EntryValueFixedBase(v.scaled(), N, Flag, stored_text) {}

  fixedpoint<N> value() const { return fixedpoint<N>::from_scaled(scaled()); }
};

#endif
