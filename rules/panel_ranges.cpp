/*
 * Turns a RangeSource into the bounds of the fastener panel's target and preload spins.
 * range_in_use and widest_range read the range of a range code through range_in_unit, and the
 * limit functions build TorqueSpinLimits from those ranges for a method. A connected wrench, when
 * WrenchState says so, supplies both the code and the nominal torque; otherwise the codes of
 * RangeSource do, with nominal 0. including_held_values then widens any of these limits around a
 * stored fastener's values.
 */
#include "rules/panel_ranges.h"

#include <algorithm>

int range_code_in_use(const RangeSource &s) { return s.wrench.connected ? s.wrench.range_code : s.high_code; }

std::pair<float, float> range_in_use(const RangeSource &s) {
  // Without a wrench the nominal torque is unknown: a code the table lacks reads 0 to 0.
  const uint32_t nominal = s.wrench.connected ? s.wrench.nominal_torque : 0;
  return range_in_unit(range_code_in_use(s), s.unit, nominal);
}

std::pair<float, float> widest_range(const RangeSource &s) {
  // Connected, the widest range is the one in use, and the codes are ignored.
  if (s.wrench.connected) return range_in_use(s);
  // The lower bound comes from the low code's range and the upper from the high code's, each read
  // with nominal 0.
  return {range_in_unit(s.low_code, s.unit, 0).first, range_in_unit(s.high_code, s.unit, 0).second};
}

TorqueSpinLimits unit_rule_limits(const RangeSource &s, int method) {
  const auto range = range_in_use(s);
  TorqueSpinLimits l;
  l.target_lower = angle_first(method) ? 0.0f : range.first;
  l.target_upper = range.second;
  // Method 0 lets the preload start at 0; every other method starts it at the range minimum.
  l.preload_lower = method == 0 ? 0.0f : range.first;
  l.preload_upper = range.second;
  return l;
}

TorqueSpinLimits method_rule_limits(const RangeSource &s, int method) {
  TorqueSpinLimits l = unit_rule_limits(s, method);
  if (!s.wrench.connected && !angle_first(method)) l.target_lower = widest_range(s).first;
  return l;
}

TorqueSpinLimits reset_limits(const RangeSource &s, int method) {
  if (!s.wrench.connected) return unconnected_limits(s, method);
  TorqueSpinLimits l = unit_rule_limits(s, method);
  // Unlike the unit rule, the angle-first methods also start the target at the range minimum here.
  l.target_lower = range_in_use(s).first;
  return l;
}

TorqueSpinLimits unconnected_limits(const RangeSource &s, int method) {
  // The flag is cleared on a copy so that widest_range takes the codes, not the wrench;
  // preload_lower keeps its default 0.
  RangeSource without = s;
  without.wrench.connected = false;
  const auto range = widest_range(without);
  TorqueSpinLimits l;
  l.target_lower = angle_first(method) ? 0.0f : range.first;
  l.target_upper = range.second;
  l.preload_upper = range.second;
  return l;
}

TorqueSpinLimits including_held_values(TorqueSpinLimits l, double target, double preload) {
  // Example: upper 400 and a stored target of 450 give upper 450; values inside the limits leave
  // them as they were.
  l.target_lower = std::min(l.target_lower, float(target));
  l.target_upper = std::max(l.target_upper, float(target));
  l.preload_lower = std::min(l.preload_lower, float(preload));
  l.preload_upper = std::max(l.preload_upper, float(preload));
  return l;
}

int torque_digits(int unit) { return unit == 1 ? 0 : 1; }

float other_extension_limit(int wrench_type) {
  const auto &lengths = wrench_lengths();
  const auto it = lengths.find(wrench_type);
  const int length = it == lengths.end() ? 0 : it->second;
  // The length is halved as an integer before scaling: 10001 gives 5000, then 500.0. A type not in
  // the table counts as length 0 and gives 0.
  return float(length / 2) * 0.1f;
}
