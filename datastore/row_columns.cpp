/*
 * Parses SQLite cells given as text into checked numbers for result and fastener records. Integers
 * accept plain digits or a REAL's text, which is rounded and range-checked. Reals are parsed in
 * the C locale. Unparsable or out-of-range cells give none or NaN, and read_result_values records
 * each such field in unfit.
 */
#include "datastore/row_columns.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {
// Made once for the process; strtod_l uses it so that a user locale with a decimal comma does not
// change parsing.
const locale_t c_numeric = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
}  // namespace

std::optional<std::string> next_cell(Query_Row &row) {
  // A NULL cell is stepped over, so the next read stays on the next column.
  if (row.getIndicator() == -1) {
    row.skip();
    return std::nullopt;
  }
  std::string text;
  row >> text;
  return text;
}

std::optional<int64_t> stored_integer(const char *cell, int64_t low, int64_t high) {
  // A NULL cell reads as 0, while an empty text is unfit.
  if (!cell) cell = "0";
  if (!*cell) return std::nullopt;
  char *end = nullptr;
  errno = 0;
  const long long whole = std::strtoll(cell, &end, 10);
  if (!*end) {
    // For example, "70000" with high 32767 gives none, as does a value beyond the range of long
    // long.
    if (errno == ERANGE || whole < low || whole > high) return std::nullopt;
    return int64_t(whole);
  }
  // SQLite's text of a REAL, in the "C" form whatever the user's locale.
  const double real = strtod_l(cell, &end, c_numeric);
  if (*end || !std::isfinite(real)) return std::nullopt;
  // Halves away from zero, as the results list has always taken a REAL angle.
  const double rounded = std::round(real);
  // Compared in double, where the bounds of 32 bits and 2^63 are exact (INT64_MAX + 1.0 is 2^63).
  if (rounded < double(low) || rounded >= double(high) + 1.0) return std::nullopt;
  return int64_t(rounded);
}

double stored_real(const char *cell) {
  if (!cell) return 0;
  char *end = nullptr;
  const double value = strtod_l(cell, &end, c_numeric);
  // A cell with no number at all is NaN, unlike NULL, which gives 0; trailing spaces are allowed,
  // but any other trailing text gives NaN.
  if (end == cell) return std::numeric_limits<double>::quiet_NaN();
  while (*end == ' ') ++end;
  return *end ? std::numeric_limits<double>::quiet_NaN() : value;
}

int stored_code(double value) {
  // The negated tests send NaN to INT_MIN; for example, 3.7 gives 3 and 1e12 gives INT_MAX.
  if (!(value > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  if (!(value < double(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return int(value);
}

std::optional<uint32_t> read_serial(Query_Row &row) {
  const std::optional<std::string> cell = next_cell(row);
  const std::optional<int64_t> serial =
      stored_integer(cell ? cell->c_str() : nullptr, 0, std::numeric_limits<uint32_t>::max());
  if (!serial) return std::nullopt;
  return uint32_t(*serial);
}

void read_result_values(const char *serno, const char *time, const char *torque, const char *angle,
                        JointResultRecord &r) {
  r.unfit = 0;
  auto take = [&r](const char *cell, int64_t low, int64_t high, JointResultRecord::Field field) {
    const std::optional<int64_t> value = stored_integer(cell, low, high);
    // A failed field reads as 0 and sets its bit, so callers can tell a real 0 from an unfit cell.
    if (!value) r.unfit |= field;
    return value.value_or(0);
  };
  r.serno = uint32_t(take(serno, 0, std::numeric_limits<uint32_t>::max(), JointResultRecord::serno_field));
  r.time = uint32_t(take(time, 0, std::numeric_limits<uint32_t>::max(), JointResultRecord::time_field));
  r.max_torque = int32_t(take(torque, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                              JointResultRecord::torque_field));
  r.set_angle(int16_t(take(angle, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
                           JointResultRecord::angle_field)));
}
