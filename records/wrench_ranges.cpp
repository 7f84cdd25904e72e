/*
 * Holds the fixed wrench tables as function-local statics, built on first call and handed out by
 * reference, and derives measuring ranges from them. The range functions look up range_limits by
 * range code and unit, fall back to the nominal torque when the pair is unknown, and convert with
 * unit_factor and round_half_away. The type functions map between type codes and range codes in
 * both directions.
 */
#include "records/wrench_ranges.h"

#include "records/JointSettingRecord.h"
#include "Hooks/i18n.h"

#include <algorithm>
#include <climits>

const std::map<int, std::string> &wrench_types() {
  // Not const: only the -1 entry is rewritten on each call, and references returned earlier stay
  // valid because map nodes do not move.
  static std::map<int, std::string> types = {
      {10, "480913_15"}, {11, "480913_30"}, {12, "480913_120"}, {13, "480913_200"}, {14, "480913_400"},
  };
  // Looked up at every call: a window built after the language changed shows the new language.
  types[-1] = norvane_tr("not selected");
  return types;
}

const std::map<int, int> &wrench_lengths() {
  static const std::map<int, int> lengths = {
      {-1, 10000}, {0, 1880},  {1, 1880},  {2, 2140},  {3, 3550},  {4, 4280},  {5, 5160}, {6, 6560},
      {7, 6560},   {8, 6560},  {9, 6560},  {10, 2405}, {11, 2405}, {12, 4475}, {13, 5250}, {14, 7500},
  };
  return lengths;
}

const std::map<std::pair<int, int>, std::pair<float, float>> &range_limits() {
  struct Row {
    int code;
    float limits[3][2];  // N·m, in·lb, ft·lb
  };
  static const Row rows[] = {
      {1000, {{1, 10}, {9, 90}, {0.7f, 7.5f}}},        {1500, {{1.5f, 15}, {13, 130}, {1.1f, 11}}},
      {2000, {{2, 20}, {18, 180}, {1.5f, 15}}},        {3000, {{3, 30}, {27, 270}, {2.3f, 23}}},
      {4000, {{4, 40}, {36, 360}, {3, 30}}},           {6000, {{6, 60}, {54, 540}, {4.5f, 45}}},
      {10000, {{10, 100}, {90, 900}, {7.4f, 75}}},     {12000, {{12, 120}, {110, 1100}, {9, 90}}},
      {20000, {{20, 200}, {180, 1800}, {15, 150}}},    {40000, {{40, 400}, {360, 3600}, {30, 300}}},
  };
  // Ten rows times three units give the 30 entries, built once by the lambda.
  static const std::map<std::pair<int, int>, std::pair<float, float>> limits = [] {
    std::map<std::pair<int, int>, std::pair<float, float>> m;
    for (const Row &r : rows)
      for (int unit = 0; unit < 3; ++unit) m[{r.code, unit}] = {r.limits[unit][0], r.limits[unit][1]};
    return m;
  }();
  return limits;
}

const std::map<float, std::string> &extension_texts() {
  static const std::map<float, std::string> texts = {{19.5f, "19,5"}, {38.5f, "38,5"}};
  return texts;
}

const std::map<int, std::string> &unit_texts() {
  static const std::map<int, std::string> texts = {{0, "N·m"}, {1, "in·lb"}, {2, "ft·lb"}};
  return texts;
}

std::optional<std::pair<float, float>> find_range_limits(int range_code, int unit) {
  auto it = range_limits().find({range_code, unit});
  if (it == range_limits().end()) return std::nullopt;
  return it->second;
}

namespace {
// The table has no ft·oz rows: ft·oz reads the N·m row of its range code.
int table_unit(int unit) { return unit == 3 ? 0 : unit; }
}  // namespace

std::optional<std::pair<int32_t, int32_t>> range_in_milli_newton_metres(int range_code, int unit, uint32_t nominal) {
  const int row_unit = table_unit(unit);
  auto limits = find_range_limits(range_code, row_unit);
  if (!limits) {
    if (nominal == 0) return std::nullopt;
    // The unsigned nominal is clamped to INT32_MAX so the cast to int32_t cannot turn it negative.
    return std::make_pair(int32_t(0), int32_t(std::min<uint32_t>(nominal, INT32_MAX)));
  }
  double factor = unit_factor(row_unit);
  // A limit in the unit divided by units-per-N·m gives N·m, and times 1000 gives 0.001 N·m; a
  // limit of 9 with factor f yields round(9000 / f).
  auto convert = [factor](float limit) { return int32_t(round_half_away(double(limit) / factor * 1000.0)); };
  return std::make_pair(convert(limits->first), convert(limits->second));
}

std::pair<float, float> range_in_unit(int range_code, int unit, uint32_t nominal) {
  const int row_unit = table_unit(unit);
  auto limits = find_range_limits(range_code, row_unit);
  // The nominal torque in 0.001 N·m times 0.001 gives N·m, then it is scaled to the unit; a
  // nominal of 0 gives 0 to 0.
  if (!limits) return {0.0f, float(double(nominal) * 0.001 * unit_factor(unit))};
  // A row of the unit itself is returned as stored, with no float multiplication.
  if (row_unit == unit) return *limits;
  const float factor = unit_factor(unit);
  return {limits->first * factor, limits->second * factor};
}

int range_code_of_type(int type, int default_code) {
  switch (type) {
    case 10: return 1500;
    case 11: return 3000;
    case 12: return 12000;
    case 13: return 20000;
    case 14: return 40000;
    // A default_code of 20 gives 20000.
    default: return default_code * 1000;
  }
}

int wrench_type_of_range(const WrenchState &wrench, int default_type) {
  if (!wrench.connected) return default_type;
  // Only the KESTRO Q87 has its own types for the 200 and 400 N·m wrenches.
  const bool own_large_types = wrench.device_type == DeviceType::kestro_q87;
  switch (wrench.range_code) {
    case 1000: return 0;
    case 1500: return 10;
    case 2000: return 1;
    case 3000: return 11;
    case 4000: return 2;
    case 6000: return 3;
    case 10000: return 4;
    case 12000: return 12;
    // The same code 20000 gives type 13 on a KESTRO Q87 and type 5 on any other device type.
    case 20000: return own_large_types ? 13 : 5;
    case 40000: return own_large_types ? 14 : 6;
    // Codes 65000 to 100000 have types here, although range_limits has no rows for them.
    case 65000: return 7;
    case 80000: return 8;
    case 100000: return 9;
    default: return default_type;
  }
}

uint32_t round_to_multiple(uint32_t v, uint16_t s) {
  if (s == 0) return v;
  uint32_t r = v % s;
  if (r == 0) return v;  // already a multiple; a step of 1 would otherwise add one
  // With s 100, v 1234 leaves r 34, below 50, so 1200; v 1250 leaves r 50, not below, so 1300.
  return r < uint32_t(s / 2) ? v - r : v + (s - r);
}
