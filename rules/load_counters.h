#ifndef NORVANE_RULES_LOAD_COUNTERS_H
#define NORVANE_RULES_LOAD_COUNTERS_H

// The wrench's 40-byte load-counter block, as it sends it. Little-endian:
//    0-3  kept
//    4-19 top loads 1 to 4, signed, 0.001 N·m
//   20-35 the times of top loads 1 to 4, seconds since 1970
//   36-39 total load count (load cycles), signed

#include <array>
#include <cstdint>

using LoadCounterBlock = std::array<uint8_t, 40>;

constexpr int top_loads = 4;

int32_t total_loads(const LoadCounterBlock &block);
// Top load n, 0 to 3, and its time.
int32_t top_load(const LoadCounterBlock &block, int n);
uint32_t top_load_time(const LoadCounterBlock &block, int n);

#endif
