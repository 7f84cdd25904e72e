// The Direct Input texts of a direct preset: the eleven labels' markup, halves rounded away from zero
// and "." as decimal point under a comma locale too.

#include "rules/direct_input.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Builds a Torque-method preset (method 0) from a unit, a target in thousandths, a tolerance
// function and the two tolerance words.
JointSettingBlock torque_preset(int32_t target, int unit, int function, uint16_t lower, uint16_t upper) {
  JointSettingBlock b;
  b.set_Measuring_method(0);
  b.set_Unit(unit);
  b.Torque_Set_Point = target;
  b.set_Tolerance_Function_Torque(function);
  b.Lower_Tolerance_Limit_Torque = lower;
  b.Upper_Tolerance_Limit_Torque = upper;
  return b;
}

// Builds an Angle-method preset from a target in tenths of a degree and the angle tolerance words,
// with a 5.000 N·m preload.
JointSettingBlock angle_preset(int16_t angle, int function, uint16_t lower, uint16_t upper) {
  JointSettingBlock b;
  b.set_Measuring_method(4);  // method Angle in bits 2-3
  b.Angle_Set_Point = angle;
  b.Joining_Torque = 5000;
  b.set_Tolerance_Function_Angle(function);
  b.Lower_Tolerance_Limit_Angle = lower;
  b.Upper_Tolerance_Limit_Angle = upper;
  return b;
}

class DirectInput : public ::testing::TestWithParam<const char *> {
 protected:
  void SetUp() override {
    // Skips the test where the locale is not installed rather than failing it.
    if (!std::setlocale(LC_ALL, GetParam())) GTEST_SKIP() << GetParam() << " is not generated";
  }
  // Restores the C locale so later tests do not run under the comma locale.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Tolerance words are fractions of 32768: 3277 is 10 % and 4096 exactly 12.5 %, shown as 13 %.
// Function 2 takes that fraction of the target in its unit, so 3277 of 25 N·m is 2.5, shown as 3.
// Function 3 shows like function 1, N·m targets get two decimals and in·lb gets one.
TEST_P(DirectInput, TorqueMethodShowsTargetAndTolerancesOnly) {
  struct Case {
    const char *what;
    JointSettingBlock preset;
    std::string mt, minus, plus;
  } cases[] = {
      {"N·m, 10 %", torque_preset(25000, 0, 1, 3277, 3277), "<b>25.00 N·m</b>", "<b>10 %</b>", "<b>10 %</b>"},
      {"in·lb", torque_preset(11300, 1, 0, 0, 0), "<b>100.0 in·lb</b>", "", ""},
      {"12.5 % and 37.5 % round up", torque_preset(25000, 0, 1, 4096, 12288), "<b>25.00 N·m</b>", "<b>13 %</b>",
       "<b>38 %</b>"},
      {"0.125 N·m rounds up", torque_preset(125, 0, 0, 0, 0), "<b>0.13 N·m</b>", "", ""},
      {"absolute in the unit", torque_preset(25000, 0, 2, 3277, 6554), "<b>25.00 N·m</b>", "<b>3 N·m</b>",
       "<b>5 N·m</b>"},
      {"function 3 in percent", torque_preset(25000, 0, 3, 3277, 3277), "<b>25.00 N·m</b>", "<b>10 %</b>",
       "<b>10 %</b>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const DirectInputTexts t = direct_input_texts(c.preset, true);
    EXPECT_EQ(t.method, "<b>Torque</b>");
    EXPECT_EQ(t.mt, c.mt);
    EXPECT_EQ(t.m_minus, c.minus);
    EXPECT_EQ(t.m_plus, c.plus);
    EXPECT_EQ(t.mf, "");
    EXPECT_EQ(t.angle_target + t.angle_minus + t.angle_plus, "");
  }
}

// Angle tolerances take the same fraction of the target angle: 3277 of 90° is 9°, and 328 of 50°
// is just over 0.5°, shown as 1°. The preload is shown as mf.
TEST_P(DirectInput, AngleMethodShowsAngleAndPreloadOnly) {
  struct Case {
    const char *what;
    JointSettingBlock preset;
    std::string target, minus, plus;
  } cases[] = {
      {"absolute 10 %", angle_preset(900, 2, 3277, 3277), "<b>90.0</b>°", "<b>9 °</b>", "<b>9 °</b>"},
      {"0.5 degrees round up", angle_preset(500, 2, 328, 328), "<b>50.0</b>°", "<b>1 °</b>", "<b>1 °</b>"},
      {"percent", angle_preset(900, 1, 3277, 6554), "<b>90.0</b>°", "<b>10 %</b>", "<b>20 %</b>"},
      {"no tolerance", angle_preset(-15, 0, 3277, 3277), "<b>-1.5</b>°", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const DirectInputTexts t = direct_input_texts(c.preset, true);
    EXPECT_EQ(t.method, "<b>Angle</b>");
    EXPECT_EQ(t.angle_target, c.target);
    EXPECT_EQ(t.angle_minus, c.minus);
    EXPECT_EQ(t.angle_plus, c.plus);
    EXPECT_EQ(t.mf, "<b>5.00 N·m</b>");
    EXPECT_EQ(t.mt + t.m_minus + t.m_plus, "");
  }
}

// Method 8 with mode 1 shows the torque target, the angle target and the preload together; passing
// false for the wrench empties every text.
TEST_P(DirectInput, CommonFieldsAndNothingWithoutAWrench) {
  JointSettingBlock b = torque_preset(25000, 0, 1, 3277, 3277);
  b.set_Measuring_method(8 | 1);  // Torque(+Angle), Peak-hold: every value shown
  b.Extension = 195;
  b.Attention = 80;
  b.Angle_Set_Point = 300;
  b.Joining_Torque = 12345;
  const DirectInputTexts t = direct_input_texts(b, true);
  EXPECT_EQ(t.method, "<b>Torque(+Angle)</b>");
  EXPECT_EQ(t.mode, "<b>Peak-hold</b>");
  // The extension is in tenths of a millimetre, so 195 gives 19.5.
  EXPECT_EQ(t.extension, "<b>19.5 mm</b>");
  EXPECT_EQ(t.alert, "<b>80 %</b>");
  EXPECT_EQ(t.angle_target, "<b>30.0</b>°");
  // 12345 thousandths show as 12.35 N·m, at two decimals.
  EXPECT_EQ(t.mf, "<b>12.35 N·m</b>");
  EXPECT_EQ(t.mt, "<b>25.00 N·m</b>");

  const DirectInputTexts none = direct_input_texts(b, false);
  for (const std::string *text : {&none.method, &none.mode, &none.extension, &none.alert, &none.m_minus, &none.mt,
                                  &none.m_plus, &none.angle_minus, &none.angle_target, &none.angle_plus, &none.mf})
    EXPECT_EQ(*text, "");
}

// Each test runs once under C and once under de_DE.UTF-8, whose decimal separator is a comma.
INSTANTIATE_TEST_SUITE_P(Locales, DirectInput, ::testing::Values("C", "de_DE.UTF-8"));

}  // namespace
