#ifndef NORVANE_TESTS_DEVICELINK_TEST_CLOCK_H
#define NORVANE_TESTS_DEVICELINK_TEST_CLOCK_H

// A PC clock whose seconds stand still until the test turns them. Its pauses are real: they pace
// the line to the simulated wrench, which runs on real time.

#include "platform/mstime.h"

#include <ctime>

struct TestClock : PcClock {
  std::time_t now = 1700000000;
  std::time_t seconds() const override { return now; }
};

#endif
