/*
 * limit_texts derives both limits from the target, either by adding absolute tolerances or by
 * taking percentages of the target. Every number goes through limit_number_text.
 */
#include "rules/limit_labels.h"

#include "fixedpoint.h"

#include <cmath>
#include <cstdint>

std::string limit_number_text(double value, int decimals) {
  const double scaled = value * double(fixedpoint_unit(decimals));
  // Rounds half away from zero: with 0 decimals, 2.5 becomes 3 and -2.5 becomes -3.
  const int64_t rounded = int64_t(std::trunc(scaled > 0 ? scaled + 0.5 : scaled - 0.5));
  return fixedpoint_text(rounded, decimals, false, 0, "", ".");
}

LimitTexts limit_texts(double target, int decimals, const std::string &unit, bool absolute, double upper,
                       double lower) {
  const double upper_limit = absolute ? target + upper : target + upper / 100 * target;
  // For target 10 with percent tolerances of upper 10 and lower 10, the limits are 11 and 9.
  const double lower_limit = absolute ? target - lower : target + lower / -100 * target;
  const std::string shown_target = limit_number_text(target, decimals) + " " + unit;
  const std::string scale = absolute ? unit : "%";
  auto limit_text = [&](double limit) { return scale + " = " + limit_number_text(limit, decimals) + " " + unit; };
  return {shown_target + " +", shown_target + " -", limit_text(upper_limit), limit_text(lower_limit)};
}
