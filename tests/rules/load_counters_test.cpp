// The wrench's load-counter block: each top load, its time and the total where the wrench sends them,
// signed where the loads are.

#include "rules/load_counters.h"

#include <gtest/gtest.h>

namespace {

// A block whose every byte differs, so a wrong offset or byte order reads another value; the high
// bytes are above 0x7F, so a load read unsigned would differ too.
LoadCounterBlock laid_out_by_hand() {
  LoadCounterBlock block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(0xA0 + i);
  return block;
}

TEST(LoadCounters, EachFieldAtItsOwnBytes) {
  const LoadCounterBlock block = laid_out_by_hand();
  const struct {
    const char *field;
    int64_t read, expected;
  } rows[] = {
      {"top load 1, bytes 4-7", top_load(block, 0), int32_t(0xA7A6A5A4)},
      {"top load 4, bytes 16-19", top_load(block, 3), int32_t(0xB3B2B1B0)},
      {"time of top load 1, bytes 20-23", top_load_time(block, 0), 0xB7B6B5B4},
      {"time of top load 4, bytes 32-35", top_load_time(block, 3), 0xC3C2C1C0},
      {"total, bytes 36-39", total_loads(block), int32_t(0xC7C6C5C4)},
  };
  for (const auto &r : rows) EXPECT_EQ(r.read, r.expected) << r.field;
}

TEST(LoadCountersDeathTest, NoFifthTopLoad) {
  const LoadCounterBlock block = laid_out_by_hand();
  EXPECT_DEATH(top_load(block, top_loads), "n < top_loads");
  EXPECT_DEATH(top_load_time(block, -1), "n >= 0");
}

}  // namespace
