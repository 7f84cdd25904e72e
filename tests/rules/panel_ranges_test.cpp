// The measuring range the fastener panel bounds its torque spins by, connected or not, and the
// limits of the target, preload and extension spins that follow from it.

#include "rules/panel_ranges.h"

#include "rules/connected_wrench.h"

#include <gtest/gtest.h>

namespace {

// A chosen code of 0 leaves the codes as constructed; any other value sets both the low and the
// high code to it.
RangeSource source(const WrenchState &wrench, int chosen_code, int unit) {
  RangeSource s;
  s.wrench = wrench;
  if (chosen_code) s.low_code = s.high_code = chosen_code;
  s.unit = unit;
  return s;
}

void expect_limits(const TorqueSpinLimits &l, float target_lower, float target_upper, float preload_lower,
                   float preload_upper, const char *what) {
  EXPECT_FLOAT_EQ(l.target_lower, target_lower) << what;
  EXPECT_FLOAT_EQ(l.target_upper, target_upper) << what;
  EXPECT_FLOAT_EQ(l.preload_lower, preload_lower) << what;
  EXPECT_FLOAT_EQ(l.preload_upper, preload_upper) << what;
}

// The rule picks which of the four limit functions a case calls.
enum Rule { unit_rule, method_rule, reset_rule, shown_without_wrench };

TEST(PanelRanges, LimitsOfTheRules) {
  // Code 1500 with nominal 15000 is the 15 N·m wrench; code 65000 with nominal 650000 is a 650 N·m
  // wrench the table lacks.
  const WrenchState none, wrench_15 = wrench_of(1500, 15000), wrench_650 = wrench_of(65000, 650000);
  struct Case {
    const char *what;
    Rule rule;
    WrenchState wrench;
    int chosen_code, unit, method;
    float target_lower, target_upper, preload_lower, preload_upper;
  } cases[] = {
      {"15 N·m, Torque", unit_rule, wrench_15, 0, 0, 0, 1.5f, 15, 0, 15},
      {"15 N·m in in·lb", unit_rule, wrench_15, 0, 1, 0, 13, 130, 0, 130},
      {"15 N·m, Torque(+Angle)", method_rule, wrench_15, 0, 0, 8, 1.5f, 15, 1.5f, 15},
      {"15 N·m, Angle", method_rule, wrench_15, 0, 0, 4, 0, 15, 1.5f, 15},
      {"15 N·m in ft·oz: its N·m row converted", unit_rule, wrench_15, 0, 3, 0, 1.5f * 11.800994f,
       15 * 11.800994f, 0, 15 * 11.800994f},
      {"650 N·m, the table lacks it: up to the nominal torque", unit_rule, wrench_650, 0, 0, 0, 0, 650, 0, 650},
      {"no wrench, Torque: the smallest wrench's minimum", method_rule, none, 0, 0, 0, 1, 400, 0, 400},
      {"no wrench, unit: the largest wrench's minimum", unit_rule, none, 0, 0, 0, 40, 400, 0, 400},
      {"no wrench, Angle(+Torque)", method_rule, none, 0, 0, 12, 0, 400, 40, 400},
      {"type 480913_15 in ft·lb, method", method_rule, none, 1500, 2, 0, 1.1f, 11, 0, 11},
      {"type 480913_15 in ft·lb, unit", unit_rule, none, 1500, 2, 0, 1.1f, 11, 0, 11},
      {"reset, 200 N·m wrench", reset_rule, wrench_of(20000, 200000), 0, 0, 0, 20, 200, 0, 200},
      {"reset, 1000 N·m wrench the table lacks", reset_rule, wrench_of(100000, 1000000), 0, 0, 0, 0, 1000, 0, 1000},
      {"reset without a wrench", reset_rule, none, 0, 0, 0, 1, 400, 0, 400},
      {"shown without a wrench, in·lb", shown_without_wrench, none, 0, 1, 0, 9, 3600, 0, 3600},
      {"shown without a wrench, Angle", shown_without_wrench, none, 0, 0, 4, 0, 400, 0, 400},
      {"shown without a wrench, ft·oz", shown_without_wrench, none, 0, 3, 0, 11.800994f, 400 * 11.800994f, 0,
       400 * 11.800994f},
  };
  for (const Case &c : cases) {
    const RangeSource s = source(c.wrench, c.chosen_code, c.unit);
    // The nested conditions send each case to the function of its rule; every case that is not one
    // of the first three is unconnected.
    const TorqueSpinLimits l = c.rule == unit_rule     ? unit_rule_limits(s, c.method)
                               : c.rule == method_rule ? method_rule_limits(s, c.method)
                               : c.rule == reset_rule  ? reset_limits(s, c.method)
                                                       : unconnected_limits(s, c.method);
    expect_limits(l, c.target_lower, c.target_upper, c.preload_lower, c.preload_upper, c.what);
  }
}

// Stored values widen the limits instead of being clamped: a target of 650 lifts the target's
// upper bound to 650, 0.5 lowers its lower bound, and a preload of 500 lifts only the preload's
// upper bound. Values inside leave the limits as they were.
TEST(PanelRanges, ShownLimitsHoldTheStoredFastenersValues) {
  RangeSource s;
  const TorqueSpinLimits all = unconnected_limits(s, 0);
  expect_limits(including_held_values(all, 650, 0), 1, 650, 0, 400, "650 N·m beyond every wrench");
  expect_limits(including_held_values(all, 0.5, 500), 0.5f, 400, 0, 500, "below the minimum, preload beyond");
  expect_limits(including_held_values(all, 25, 5), 1, 400, 0, 400, "within: unchanged");
}

TEST(PanelRanges, RangeInUse) {
  // A connected wrench's code is used first, then a chosen code; with neither, the code is 40000.
  EXPECT_EQ(range_code_in_use(source(wrench_of(1500, 15000), 0, 0)), 1500);
  EXPECT_EQ(range_code_in_use(source(WrenchState{}, 0, 0)), 40000);
  EXPECT_EQ(range_code_in_use(source(WrenchState{}, 12000, 0)), 12000);
  // Without a wrench, the widest range in in·lb is 9 to 3600; the 15 N·m wrench gives its own row,
  // 13 to 130.
  EXPECT_EQ(widest_range(source(WrenchState{}, 0, 1)), std::make_pair(9.0f, 3600.0f));
  EXPECT_EQ(widest_range(source(wrench_of(1500, 15000), 0, 1)), std::make_pair(13.0f, 130.0f));
  // A wrench that is not connected tells no nominal torque: a code the table lacks reads 0 to 0.
  RangeSource unknown_type;
  unknown_type.high_code = 65000;
  EXPECT_EQ(range_in_use(unknown_type), std::make_pair(0.0f, 0.0f));
}

TEST(PanelRanges, DigitsAndExtensionLimits) {
  // Only in·lb (unit 1) gets 0 decimals; the other units get 1.
  EXPECT_EQ(torque_digits(0), 1);
  EXPECT_EQ(torque_digits(1), 0);
  EXPECT_EQ(torque_digits(2), 1);
  EXPECT_EQ(torque_digits(3), 1);
  struct Case {
    WrenchState wrench;
    float limit;
  } cases[] = {{wrench_of(1500, 15000), 120.2f},
               {wrench_of(12000, 120000), 223.7f},
               {WrenchState{}, 500},
               {wrench_of(65000, 650000), 328.0f},
               {wrench_of(77700, 777000), 500}};
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(other_extension_limit(wrench_type_of_range(c.wrench, -1)), c.limit) << c.wrench.range_code;
  // Type 99 has no length, so its limit is 0.
  EXPECT_EQ(other_extension_limit(99), 0) << "a type without a length";
}

}  // namespace
