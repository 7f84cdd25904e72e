#ifndef NORVANE_RULES_PANEL_RANGES_H
#define NORVANE_RULES_PANEL_RANGES_H

// The measuring range the fastener panel bounds its torque spins by, and the limits that follow for
// the target and the preload: the connected wrench's range, or else that of the wrench type chosen in
// the panel, in the unit the panel shows. No widget here.

#include "records/wrench_ranges.h"

#include <utility>

// Where the range comes from.
struct RangeSource {
  WrenchState wrench;     // used while connected
  int low_code = 1000;    // the chosen type's range code, else the smallest wrench's
  int high_code = 40000;  // the chosen type's range code, else the largest wrench's
  int unit = 0;           // the unit shown (a held ft·oz fastener's while the unit combo shows none)
};

// The angle-first methods (Angle, Angle(+Torque)) have the method bit of value 4 set.
inline bool angle_first(int method) { return (method & 4) != 0; }

// Range code and range of the unit and method rules: the connected wrench's, else the chosen type's.
int range_code_in_use(const RangeSource &s);
std::pair<float, float> range_in_use(const RangeSource &s);
// The range of the tolerance rule and of a reset without a wrench: the connected wrench's, else from
// the minimum of the low code to the maximum of the high code (1 to 400 N·m with no type chosen).
std::pair<float, float> widest_range(const RangeSource &s);

struct TorqueSpinLimits {
  float target_lower = 0, target_upper = 0;
  float preload_lower = 0, preload_upper = 0;
};

// The unit rule: the target from the range minimum (0 for the angle-first methods), the preload from
// 0 for the method Torque and from the range minimum for the others, both up to the range maximum.
TorqueSpinLimits unit_rule_limits(const RangeSource &s, int method);
// The method rule: as the unit rule, except that without a wrench the target starts at the low
// code's minimum. With no type chosen the two rules disagree (1 against 40 N·m); both are kept.
TorqueSpinLimits method_rule_limits(const RangeSource &s, int method);
// A reset: connected, target over the range and preload as in the unit rule; without a wrench, and
// for a fastener shown without one, the target over the widest range (from 0 for the angle-first
// methods) and the preload from 0, so that nothing a stored fastener holds is raised to a minimum.
TorqueSpinLimits reset_limits(const RangeSource &s, int method);
TorqueSpinLimits unconnected_limits(const RangeSource &s, int method);
// The limits widened so far that they hold a stored fastener's target and preload (in its unit).
TorqueSpinLimits including_held_values(TorqueSpinLimits limits, double target, double preload);

// Decimals of the target and preload spins: none for in·lb, one for the other units.
int torque_digits(int unit);

// Longest "other" extension in mm: half the length of the wrench type (integer halves of 0.1 mm);
// type -1, no wrench, gives 500 mm, a type without a length 0.
float other_extension_limit(int wrench_type);

#endif
