#include "rules/list_range.h"

#include <algorithm>
#include <cstdint>

ListRange list_range(const WrenchState &wrench) {
  ListRange range;
  if (!wrench.connected) return range;
  int64_t low = wrench.range_code;
  int64_t high = wrench.nominal_torque;
  // Only N·m and in·lb widen the bounds. A range code the table lacks gives 0 to the nominal torque,
  // which widens them just as a 0 to 0 row would.
  for (int unit : {0, 1}) {
    auto limits = range_in_milli_newton_metres(wrench.range_code, unit, wrench.nominal_torque);
    const int64_t min = limits ? limits->first : 0;
    const int64_t max = limits ? limits->second : 0;
    low = std::min(low, min);
    high = std::max(high, max);
  }
  range.active = true;
  range.lo = float(double(low) / 1000.0);
  range.hi = float(double(high) / 1000.0);
  return range;
}
