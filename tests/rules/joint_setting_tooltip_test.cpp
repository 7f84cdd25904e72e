// The fastener list's tooltip: every value of a fastener with the decimals of its unit.

#include "rules/joint_setting_tooltip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JointSettingTooltip, EveryValueWithItsDecimals) {
  JointSettingRecord torque;
  torque.block.set_Measuring_method(1);  // Torque, Peak-hold
  torque.block.Torque_Set_Point = 25010;
  torque.block.Joining_Torque = 1000;
  torque.block.Attention = 80;
  torque.block.Extension = 195;
  torque.block.Angle_Set_Point = 305;
  EXPECT_EQ(joint_setting_tooltip(torque),
            "Measurement Method:\n Torque\nMode:\n Peak-hold\nMeasurement Unit:\n N\u00b7m\nTarget Torque:\n 25.01\n"
            "Alert [%]:\n 80.00\nExtension [mm]:\n 19.5\nTarget Angle [ \u00b0 ]:\n 30.5\nPreload Torque:\n 1.00\n");

  JointSettingRecord angle = torque;
  angle.block.set_Measuring_method(4);
  angle.block.set_Unit(1);  // in·lb: one decimal
  const std::string text = joint_setting_tooltip(angle);
  EXPECT_NE(text.find("Measurement Method:\n Angle\nMode:\n Indicating\nMeasurement Unit:\n in\u00b7lb\n"
                      "Target Torque:\n \nAlert"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Preload Torque:\n 8.9\n"), std::string::npos) << text;

  // A value the block could not hold shows the sign, not the field's nearest value.
  torque.unfit_fields = {"torque", "attention", "extension", "angle", "joining torque"};
  EXPECT_EQ(joint_setting_tooltip(torque),
            "Measurement Method:\n Torque\nMode:\n Peak-hold\nMeasurement Unit:\n N\u00b7m\nTarget Torque:\n ?\n"
            "Alert [%]:\n ?\nExtension [mm]:\n ?\nTarget Angle [ \u00b0 ]:\n ?\nPreload Torque:\n ?\n");
}

}  // namespace
