/*
 * Computes how far the torque and angle tolerance spins may reach, together with the diagnostic
 * lines to print. The torque bounds always trace the per-mille bounds of the float range first.
 * Their values then come from the absolute rule, the whole-per-cent rule or those per-mille bounds
 * divided by 10; the first two rules work in integer thousandths of the unit.
 */
#include "rules/tolerance_bounds.h"

#include "fixedpoint.h"
#include "records/JointSettingRecord.h"
#include "records/wrench_ranges.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

std::string trace_text(long value, int decimals) {
  return fixedpoint_text(int64_t(value), decimals, true, 0, "", ".");
}

std::string trace_line(const char *what, const std::string &first, const std::string &second) {
  return what + first + "," + second + "\n";
}

// 1000 x the range limit, the float widened before the product: 0.7 (0.699999988) gives 699.
int32_t milli(float limit) { return int32_t(std::trunc(1000.0 * double(limit))); }

// The window above the target in thousandths: up to 1.2 x maximum, at most the target itself.
int64_t upper_reach(int32_t max_m, int32_t t) {
  // Maximum 10 (10000) and target 7000: max12 is 12000, below 14000, so the window reaches 5000
  // above the target. A target of 5000 is capped at 5000 itself.
  const int64_t max12 = int64_t(max_m) + max_m / 5;
  return max12 < 2 * int64_t(t) ? max12 - t : t;
}

ToleranceBounds percent_bounds(float target, int32_t max_m, int32_t min_m) {
  // t is rounded and feeds the upper bound and the zero test. t_m is truncated and feeds only the
  // lower bound.
  const int32_t t = int32_t(round_half_away(1000.0 * double(target)));
  const int32_t t_m = int32_t(std::trunc(1000.0 * double(target)));
  ToleranceBounds b;
  if (t == 0) {
    // A target too small to count (not reachable from the spins): the bounds of a target of 0.
    b.upper = 100;
  } else {
    // Integer division leaves whole per cent: 100 x 5000 / 7000 gives 71.
    b.upper = double(100 * upper_reach(max_m, t) / t);
    if (t_m != 0) {
      // 80000 x 360000 (the largest in·lb minimum) does not fit in 32 bits.
      const int64_t x = 100000 - 80000 * int64_t(min_m) / std::llabs(t_m);
      // Minimum 2000 and target 7000 give x = 100000 - 22857 = 77143, about 77 per cent. A minimum
      // above 1.25 x the target makes x negative, and the bound is then 0.
      b.lower = x < 0 ? 0 : double(round_to_multiple(uint32_t(x), 1000) / 1000);
    }
  }
  b.trace = trace_line("tol faked relative RANGES pos, neg:", std::to_string(long(b.upper)),
                       std::to_string(long(b.lower)));
  return b;
}

ToleranceBounds absolute_bounds(float target, int32_t max_m, int32_t min_m) {
  const int32_t t = int32_t(round_half_away(1000.0 * double(target)));
  const int32_t t_m = int32_t(std::trunc(1000.0 * double(target)));
  ToleranceBounds b;
  // The reach is turned into tenths of the unit: 5000 thousandths give 50 tenths, so 5.0.
  const long upper_tenths = round_half_away(10.0 * double(upper_reach(max_m, t)) / 1000.0);
  b.upper = upper_tenths * 0.1;
  // Target minus 0.8 x minimum: 7000 - (2000 - 400) = 5400 thousandths. Rounded to hundreds, this
  // gives a lower bound of 5.4.
  const int64_t x = int64_t(t_m) - (min_m - min_m / 5);
  const long lower_thousandths = x < 0 ? 0 : long(round_to_multiple(uint32_t(x), 100));
  b.lower = lower_thousandths / 1000.0;
  b.trace = trace_line("tol faked RANGES pos, neg:", trace_text(upper_tenths, 1),
                       trace_text(lower_thousandths / 100, 1));
  return b;
}

// round(scale x difference / base), the difference taken in single precision; 0 when it is 0.
long share_of(double scale, float difference, float base) {
  // An exact zero returns before the division, whatever the base is.
  if (difference == 0.0f) return 0;
  return round_half_away(scale * double(difference) / double(base));
}

}  // namespace

PerMilleBounds per_mille_bounds(float target, float minimum, float maximum) {
  PerMilleBounds b;
  // When the target is at most 0.6 x maximum, 1.2 x maximum is at least twice the target, so the
  // window is capped at the whole target, 1000.
  b.upper = double(target) <= 0.6 * double(maximum)
                ? 1000
                : share_of(1000, float(1.2 * double(maximum) - double(target)), target);
  // Maximum 10, minimum 2 and target 7 give an upper bound of 5000 / 7, which is 714, and a lower
  // bound of 5400 / 7, which is 771.
  b.lower = minimum > target ? 0 : share_of(1000, float(double(target) - 0.8 * double(minimum)), target);
  return b;
}

ToleranceBounds torque_tolerance_bounds(bool absolute, bool has_owner, float target, float minimum, float maximum) {
  const PerMilleBounds pm = per_mille_bounds(target, minimum, maximum);
  const std::string head = trace_line("tol RANGES NM:", trace_text(pm.upper, 3), trace_text(pm.lower, 3));
  ToleranceBounds b;
  if (absolute) {
    b = absolute_bounds(target, milli(maximum), milli(minimum));
  } else if (has_owner && target != 0) {
    b = percent_bounds(target, milli(maximum), milli(minimum));
  } else {
    // 714 per mille becomes 71.4 per cent.
    b.upper = pm.upper / 10.0;
    b.lower = pm.lower / 10.0;
  }
  b.trace = head + b.trace;
  return b;
}

ToleranceBounds angle_tolerance_bounds(bool absolute, bool evaluation_on, float angle) {
  const float a = evaluation_on ? angle : 0.0f;
  // 1.2, 0.6 and 0.8 of the angle spin's range (999° and 3°), for the diagnostic lines only.
  const long up_pc = double(a) <= 599.4 ? 100 : share_of(100, float(1198.8 - double(a)), a);
  // An angle of 90 gives a lower share of 87.6 / 90, which is 97 per cent. An angle of 800 gives
  // an upper share of 50.
  const long lo_pc = a < 3 ? 0 : share_of(100, float(double(a) - 2.4), a);
  ToleranceBounds b;
  b.trace = trace_line("angle RANGES:", trace_text(up_pc, 2), trace_text(lo_pc, 2));
  if (!absolute) {
    b.upper = b.lower = 100;
    b.trace += trace_line("REL angle RANGES:", trace_text(up_pc * 100, 2), trace_text(lo_pc * 100, 2));
  } else {
    b.upper = b.lower = a;
    auto scaled = [a](long pc) { return trace_text(round_half_away(double(pc) * double(a) / 100.0 * 100.0), 2); };
    b.trace += trace_line("ABS angle RANGES:", scaled(up_pc), scaled(lo_pc));
  }
  return b;
}
