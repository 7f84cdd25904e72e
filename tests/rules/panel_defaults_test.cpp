// What the fastener panel sets for each measurement method, and a wrench's factory preset.

#include "rules/panel_defaults.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelDefaults, MethodSettings) {
  // The method codes are 0 Torque, 4 Angle, 8 Torque(+Angle) and 12 Angle(+Torque).
  const MethodSettings torque = method_settings(0), angle = method_settings(4), torque_angle = method_settings(8),
                       angle_torque = method_settings(12);
  EXPECT_TRUE(torque.torque_evaluation && torque.torque_evaluation_editable && torque.target_torque_editable);
  EXPECT_FALSE(torque.angle_evaluation || torque.angle_evaluation_editable || torque.angle_target_editable);
  // Torque alone zeroes the preload and the angle tolerances, lets the torque tolerances follow,
  // and sets the angle target to 0.
  EXPECT_TRUE(torque.preload_zero && torque.angle_tolerances_zero && torque.torque_tolerances_follow);
  EXPECT_EQ(torque.target_angle_lower, 0);
  EXPECT_EQ(torque.target_angle, 0);

  EXPECT_TRUE(angle.angle_evaluation && angle.angle_evaluation_editable && angle.angle_target_editable);
  EXPECT_FALSE(angle.torque_evaluation || angle.torque_evaluation_editable || angle.target_torque_editable);
  EXPECT_FALSE(angle.preload_zero || angle.angle_tolerances_zero || angle.torque_tolerances_follow);
  // Each method that evaluates angle sets the angle target to 30 with 3 as its lower value.
  EXPECT_EQ(angle.target_angle_lower, 3);
  EXPECT_EQ(angle.target_angle, 30);

  for (const MethodSettings &both : {torque_angle, angle_torque}) {
    EXPECT_TRUE(both.angle_evaluation && both.torque_evaluation && both.angle_evaluation_editable &&
                both.torque_evaluation_editable && both.angle_target_editable && both.target_torque_editable);
    EXPECT_FALSE(both.preload_zero || both.angle_tolerances_zero || both.torque_tolerances_follow);
    EXPECT_EQ(both.target_angle_lower, 3);
    EXPECT_EQ(both.target_angle, 30);
  }
  // Only the method bits count.
  EXPECT_EQ(method_settings(0x13).target_angle, 0);
  EXPECT_EQ(method_settings(0x07).target_angle, 30);
}

TEST(PanelDefaults, FactoryPresetFromTheNominalTorque) {
  struct Case {
    uint32_t nominal;
    int32_t target;
    std::optional<float> extension;
  } cases[] = {{12500, 12, 19.5f},   {100999, 100, 19.5f},  {101000, 101, 38.5f},
               {200000, 200, 38.5f}, {400999, 400, 38.5f},  {401000, 401, std::nullopt}};
  for (const Case &c : cases) {
    const FactoryPreset f = factory_preset(c.nominal);
    EXPECT_EQ(f.target_torque, c.target) << c.nominal;
    EXPECT_EQ(f.extension_mm, c.extension) << c.nominal;
  }
}

}  // namespace
