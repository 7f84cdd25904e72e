#ifndef NORVANE_RECORDS_WRENCH_RANGES_H
#define NORVANE_RECORDS_WRENCH_RANGES_H

// The wrench types, their lengths and measuring ranges, and the texts of extensions and units:
// fixed tables the fastener panel shows and the image writer checks against. No widget here.

#include "records/device_type.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

// Type code -> name; -1 is the translated "not selected", 10..14 the 480913 types.
const std::map<int, std::string> &wrench_types();
// Type code -> wrench length in 0.1 mm.
const std::map<int, int> &wrench_lengths();
// (range code = nominal N·m x 100, unit 0 N·m / 1 in·lb / 2 ft·lb) -> (min, max) in that unit.
// Exactly the 30 pairs of the ten known ranges; no ft·oz, none for 65000, 80000 or 100000.
const std::map<std::pair<int, int>, std::pair<float, float>> &range_limits();
// Extension length (mm) -> its text with a decimal comma.
const std::map<float, std::string> &extension_texts();
// Unit code 0..2 -> "N·m", "in·lb", "ft·lb".
const std::map<int, std::string> &unit_texts();

// The range of a wrench for a unit, or nothing when the table does not know the pair.
std::optional<std::pair<float, float>> find_range_limits(int range_code, int unit);

// The measuring range of a wrench in 0.001 N·m for a fastener of `unit`: each limit of the table
// divided by the unit's factor, times 1000, rounded half away from zero. ft·oz, which the table
// lacks, takes the N·m limits of its range code. A range code the table does not know runs from 0
// to the wrench's nominal torque (0.001 N·m); nothing when that is unknown too (nominal 0).
std::optional<std::pair<int32_t, int32_t>> range_in_milli_newton_metres(int range_code, int unit, uint32_t nominal);
// The same range in `unit` itself, as the fastener panel bounds its spins: the table's row, ft·oz the
// N·m row times the ft·oz factor, a range code the table does not know 0 to the nominal torque in the
// unit (0 to 0 when the nominal torque is unknown too).
std::pair<float, float> range_in_unit(int range_code, int unit, uint32_t nominal);

// What the fastener panel reads of the wrench connected to its window.
struct WrenchState {
  bool connected = false;
  int32_t range_code = 0;       // nominal N·m x 100
  uint32_t nominal_torque = 0;  // 0.001 N·m
  DeviceType device_type = DeviceType::unknown;  // the KESTRO Q87's 200 and 400 N·m wrenches have types of their own
};

// Range code of a wrench type (10..14); any other type gives default_code x 1000.
int range_code_of_type(int type, int default_code);
// Wrench type of the connected wrench's range code; `default_type` when none is connected or the
// code is not one of the table's.
int wrench_type_of_range(const WrenchState &wrench, int default_type);

// v rounded to the nearest multiple of s (halves up). A step of 0 leaves v as it is.
uint32_t round_to_multiple(uint32_t v, uint16_t s);

#endif
