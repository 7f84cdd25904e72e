/*
 * Checks that a false ADN_CHECK aborts, reporting the expression, file and line, and that a true
 * one evaluates its condition exactly once.
 */
#include "Misc/Check.h"

#include <gtest/gtest.h>

TEST(CheckDeathTest, FailedCheckAbortsWithExpressionFileAndLine) {
  int magic = 1;
  EXPECT_DEATH(ADN_CHECK(magic == 2), "Check_test\\.cpp:[0-9]+: .*Assertion `magic == 2' failed\\.");
}

TEST(Check, PassingCheckDoesNothing) {
  int evaluated = 0;
  ADN_CHECK(++evaluated == 1);
  EXPECT_EQ(evaluated, 1);
}
