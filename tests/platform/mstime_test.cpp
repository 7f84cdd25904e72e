#include "platform/mstime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The tick count follows the monotonic clock and a sleep lasts at least as asked.
TEST(MsTime, SleepLastsAtLeastItsTimeOnTheTickCount) {
  timespec before{};
  clock_gettime(CLOCK_MONOTONIC, &before);
  const uint32_t start = ms_ticks();
  ms_sleep(25);
  const uint32_t spent = ms_ticks() - start;
  timespec after{};
  clock_gettime(CLOCK_MONOTONIC, &after);
  const long clock_ms = (after.tv_sec - before.tv_sec) * 1000 + (after.tv_nsec - before.tv_nsec) / 1000000;
  EXPECT_GE(spent, 25u);
  EXPECT_LE(static_cast<long>(spent), clock_ms + 1);
}

// The program's clock: the wall clock's seconds, and pauses as long as ms_sleep's.
TEST(MsTime, SystemClockReadsTheWallClockAndSleepsOnTheTicks) {
  const std::time_t before = std::time(nullptr);
  const std::time_t read = system_clock().seconds();
  EXPECT_GE(read, before);
  EXPECT_LE(read, std::time(nullptr));
  const uint32_t start = ms_ticks();
  system_clock().sleep(15);
  EXPECT_GE(ms_ticks() - start, 15u);
}

}  // namespace
