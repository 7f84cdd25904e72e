// How far the fastener panel lets the torque and angle tolerances reach, for the ranges and targets
// the panel meets, and the diagnostic lines that come with the bounds.

#include "rules/tolerance_bounds.h"

#include <gtest/gtest.h>

namespace {

// The bounds are percent of the target, or the target's unit when absolute. Target 10 in a 1.5 to
// 15 range gives 80 and 88 %, or 8.0 and 8.8. A target of 0, or one below 0.8 times the minimum,
// leaves the lower bound at 0. The 1000 N·m wrench gives 50 and 100 %.
TEST(ToleranceBounds, TorqueBoundsFollowTheTargetAndTheRange) {
  // These names for the first flag make each case read as percent or absolute.
  const bool percent = false, absolute = true;
  struct Case {
    const char *what;
    bool absolute, owner;
    float target, minimum, maximum;
    double upper, lower;
  } cases[] = {
      {"15 N·m wrench, 10", percent, true, 10, 1.5f, 15, 80, 88},
      {"15 N·m wrench, 5: at most 0.6 x maximum", percent, true, 5, 1.5f, 15, 100, 76},
      {"15 N·m wrench, at its maximum", percent, true, 15, 1.5f, 15, 20, 92},
      {"15 N·m wrench, 10, absolute", absolute, true, 10, 1.5f, 15, 8.0, 8.8},
      {"in·lb, 100, absolute", absolute, true, 100, 13, 130, 56.0, 89.6},
      {"in·lb, 100: 89.6 % to the nearest whole", percent, true, 100, 13, 130, 56, 90},
      {"400 N·m wrench in in·lb: 80000 x 360000 needs 64 bits", percent, true, 1000, 360, 3600, 100, 71},
      {"below 0.8 x minimum", percent, true, 1, 1.5f, 15, 100, 0},
      {"below 0.8 x minimum, absolute", absolute, true, 1, 1.5f, 15, 1.0, 0},
      {"evaluation off", percent, true, 0, 1.5f, 15, 100, 0},
      {"evaluation off, absolute", absolute, true, 0, 1.5f, 15, 0, 0},
      {"evaluation off, no owner", percent, false, 0, 1.5f, 15, 100, 0},
      {"no owner: per mille", percent, false, 10, 1.5f, 15, 80.0, 88.0},
      {"no wrench, not selected", percent, true, 1, 1, 400, 100, 20},
      {"1000 N·m wrench, the table lacks its range", percent, true, 800, 0, 1000, 50, 100},
      {"1000 N·m wrench, absolute", absolute, true, 800, 0, 1000, 400.0, 800.0},
      {"a range of 0 to 0", percent, true, 0, 0, 0, 100, 0},
      {"a range of 0 to 0, absolute", absolute, true, 0, 0, 0, 0, 0},
      {"a target that rounds to 0 thousandths: the bounds of 0", percent, true, 0.0004f, 1, 400, 100, 0},
      {"ft·lb minimum 0.7 held as 0.699999988 (699, not 700)", percent, true, 0.722f, 0.7f, 7.5f, 100, 23},
  };
  for (const Case &c : cases) {
    const ToleranceBounds b = torque_tolerance_bounds(c.absolute, c.owner, c.target, c.minimum, c.maximum);
    EXPECT_DOUBLE_EQ(b.upper, c.upper) << c.what;
    EXPECT_DOUBLE_EQ(b.lower, c.lower) << c.what;
  }
}

// per_mille_bounds holds the same limits in tenths of a percent: 800 and 880 are 80 and 88 %.
TEST(ToleranceBounds, PerMilleBoundsAndTheTorqueTrace) {
  const PerMilleBounds pm = per_mille_bounds(10, 1.5f, 15);
  EXPECT_EQ(pm.upper, 800);
  EXPECT_EQ(pm.lower, 880);
  // The trace gives both bounds as fractions of the target, then the percent or absolute values
  // when there is an owner. Without an owner only the first line comes.
  EXPECT_EQ(torque_tolerance_bounds(false, true, 10, 1.5f, 15).trace,
            "tol RANGES NM:0.8,0.88\ntol faked relative RANGES pos, neg:80,88\n");
  EXPECT_EQ(torque_tolerance_bounds(true, true, 100, 13, 130).trace,
            "tol RANGES NM:0.56,0.896\ntol faked RANGES pos, neg:56,89.6\n");
  EXPECT_EQ(torque_tolerance_bounds(false, false, 5, 1.5f, 15).trace, "tol RANGES NM:1,0.76\n");
}

// In percent mode both angle bounds are 100 whatever the angle. When absolute, they are the angle
// while evaluation is on and 0 when it is off.
TEST(ToleranceBounds, AngleBoundsAreAHundredPerCentOrTheTarget) {
  struct Case {
    bool absolute, evaluation_on;
    float angle;
    double bound;
  } cases[] = {{false, true, 30, 100}, {false, false, 30, 100}, {true, true, 30, 30},
               {true, false, 30, 0},   {true, true, 700, 700},  {false, true, 700, 100}};
  for (const Case &c : cases) {
    const ToleranceBounds b = angle_tolerance_bounds(c.absolute, c.evaluation_on, c.angle);
    EXPECT_EQ(b.upper, c.bound) << c.absolute << c.evaluation_on << c.angle;
    EXPECT_EQ(b.lower, c.bound) << c.absolute << c.evaluation_on << c.angle;
  }
  // Above 599.4° the diagnostic upper share shrinks: 100 x 498.8 / 700 = 71.26.
  EXPECT_EQ(angle_tolerance_bounds(false, true, 700).trace, "angle RANGES:0.71,1\nREL angle RANGES:71,100\n");
  // In the absolute trace, the lower share 0.92 of 30° gives 27.6.
  EXPECT_EQ(angle_tolerance_bounds(true, true, 30).trace, "angle RANGES:1,0.92\nABS angle RANGES:30,27.6\n");
}

}  // namespace
