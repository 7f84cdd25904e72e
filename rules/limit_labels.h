#ifndef NORVANE_RULES_LIMIT_LABELS_H
#define NORVANE_RULES_LIMIT_LABELS_H

// The texts that spell out a tolerance window in the fastener panel: beside each limit caption the
// target and the direction ("10.00 N·m +"), right of each tolerance the limit that results
// ("% = 11.00 N·m"). Numbers with "." and no thousands separator, whatever the locale.

#include <string>

// `value` with `decimals` decimals, rounded half away from zero, trailing zeros kept.
std::string limit_number_text(double value, int decimals);

struct LimitTexts {
  std::string upper_limit, lower_limit, upper_value, lower_value;
};

// The four texts of an evaluation group: the target in `unit` ("N·m", "°"), and the tolerances either
// absolute in that unit or in per cent of the target.
LimitTexts limit_texts(double target, int decimals, const std::string &unit, bool absolute, double upper,
                       double lower);

#endif
