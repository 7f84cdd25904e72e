// The torque bounds of the library lists for the connected wrench.

#include "rules/list_range.h"

#include "rules/connected_wrench.h"

#include <gtest/gtest.h>

namespace {

TEST(ListRange, BoundsOfTheConnectedWrench) {
  struct Case {
    int32_t range_code;
    uint32_t nominal;
    float lo, hi;
  } cases[] = {
      {1000, 10000, 1.0f, 10.169f},     // in·lb row (9, 90) widens the top: 90 in·lb = 10.169 N·m
      {65000, 650000, 0.0f, 650.0f},    // not in the table: 0 to the nominal torque
  };
  for (const Case &c : cases) {
    ListRange r = list_range(wrench_of(c.range_code, c.nominal));
    EXPECT_TRUE(r.active) << c.range_code;
    EXPECT_FLOAT_EQ(r.lo, c.lo) << c.range_code;
    EXPECT_FLOAT_EQ(r.hi, c.hi) << c.range_code;
  }
}

TEST(ListRange, NoRangeWithoutAWrench) {
  WrenchState w = wrench_of(1000, 10000);
  w.connected = false;
  ListRange r = list_range(w);
  EXPECT_FALSE(r.active);
  EXPECT_EQ(r.lo, 0.0f);
  EXPECT_EQ(r.hi, 0.0f);
}

}  // namespace
