#ifndef NORVANE_TESTS_DEVICELINK_TEST_CLOCK_H
#define NORVANE_TESTS_DEVICELINK_TEST_CLOCK_H

// A PC clock whose seconds stand still until the test turns them. Its pauses are real: they pace
// the line to the simulated wrench, which runs on real time.

#include "platform/mstime.h"

#include <ctime>

struct TestClock : PcClock {
  std::time_t now = 1700000000;
  // Far from the wall clock's seconds, so that one taken for the other shows.
  std::time_t steady = 5000;
  std::time_t seconds() const override { return now; }
  std::time_t steady_seconds() const override { return steady; }
  // Time passes: both clocks move on. Setting the PC's clock moves `now` alone.
  void pass(std::time_t s) {
    now += s;
    steady += s;
  }
};

#endif
