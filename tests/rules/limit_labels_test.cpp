// The texts that spell out a tolerance window beside the fastener panel's tolerance fields.

#include "rules/limit_labels.h"

#include "records/JointSettingRecord.h"

#include <gtest/gtest.h>

namespace {

// Percent bounds scale the target: 10 with +10 % and -5 % gives 11.00 and 9.50. Absolute bounds
// add and subtract in the unit: 10 + 12.5 gives 22.50. The label after the target shows "%" or the
// unit, depending on the kind.
TEST(LimitLabels, TextsOfTheTorqueAndAngleWindows) {
  const bool percent = false, absolute = true;
  struct Case {
    double target;
    int decimals;
    std::string unit;
    bool absolute;
    double upper, lower;
    LimitTexts texts;
  } cases[] = {
      {10, 2, unit_name(0), percent, 10, 5, {"10.00 N·m +", "10.00 N·m -", "% = 11.00 N·m", "% = 9.50 N·m"}},
      {100, 2, unit_name(1), absolute, 20, 15,
       {"100.00 in·lb +", "100.00 in·lb -", "in·lb = 120.00 in·lb", "in·lb = 85.00 in·lb"}},
      {1100, 2, unit_name(1), percent, 0, 0,
       {"1100.00 in·lb +", "1100.00 in·lb -", "% = 1100.00 in·lb", "% = 1100.00 in·lb"}},
      {0, 2, unit_name(0), percent, 20, 20, {"0.00 N·m +", "0.00 N·m -", "% = 0.00 N·m", "% = 0.00 N·m"}},
      {10, 2, unit_name(2), absolute, 1, 1,
       {"10.00 ft·lb +", "10.00 ft·lb -", "ft·lb = 11.00 ft·lb", "ft·lb = 9.00 ft·lb"}},
      {10, 2, unit_name(3), absolute, 12.5, 0,
       {"10.00 ft·oz +", "10.00 ft·oz -", "ft·oz = 22.50 ft·oz", "ft·oz = 10.00 ft·oz"}},
      {30, 1, "°", percent, 10, 20, {"30.0 ° +", "30.0 ° -", "% = 33.0 °", "% = 24.0 °"}},
      {30, 1, "°", absolute, 5, 5, {"30.0 ° +", "30.0 ° -", "° = 35.0 °", "° = 25.0 °"}},
      {2, 1, "°", absolute, 0, 5, {"2.0 ° +", "2.0 ° -", "° = 2.0 °", "° = -3.0 °"}},
  };
  // The four texts are compared one by one, so a failure names the field that differs.
  for (const Case &c : cases) {
    const LimitTexts t = limit_texts(c.target, c.decimals, c.unit, c.absolute, c.upper, c.lower);
    EXPECT_EQ(t.upper_limit, c.texts.upper_limit);
    EXPECT_EQ(t.lower_limit, c.texts.lower_limit);
    EXPECT_EQ(t.upper_value, c.texts.upper_value);
    EXPECT_EQ(t.lower_value, c.texts.lower_value);
  }
}

// 0.125 is exact in binary, so it tests a real tie: it rounds up to 0.13 and -0.125 down to -0.13;
// -0.04 shows "0.0" with no minus sign, and 99.96 carries into a new digit.
TEST(LimitLabels, NumbersRoundHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char *text;
  } cases[] = {{0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {12.3449, 2, "12.34"}, {0.5, 2, "0.50"},
               {-0.04, 1, "0.0"}, {1234567, 2, "1234567.00"}, {99.96, 1, "100.0"}};
  for (const Case &c : cases) EXPECT_EQ(limit_number_text(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
