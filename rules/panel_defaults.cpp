/*
 * Derives the fastener panel's settings from the measurement method's bits, and a wrench's factory
 * preset from its nominal torque in 0.001 N·m.
 */
#include "rules/panel_defaults.h"

MethodSettings method_settings(int method) {
  MethodSettings m;
  // Only bits 2-3 count. Case 0 returns early, so torque leaves the angle target and its lower
  // bound at 0.
  switch (method & 0x0C) {
    case 0:
      m.torque_evaluation = m.torque_evaluation_editable = m.target_torque_editable = true;
      m.preload_zero = m.angle_tolerances_zero = m.torque_tolerances_follow = true;
      return m;
    case 4:
      m.angle_evaluation = m.angle_evaluation_editable = m.angle_target_editable = true;
      break;
    default:
      m.angle_evaluation = m.angle_evaluation_editable = m.angle_target_editable = true;
      m.torque_evaluation = m.torque_evaluation_editable = m.target_torque_editable = true;
      break;
  }
  m.target_angle_lower = 3;
  m.target_angle = 30;
  return m;
}

FactoryPreset factory_preset(uint32_t nominal_torque) {
  FactoryPreset f;
  // 100999 gives a target of 100, with the fraction dropped, and an extension of 19.5 mm.
  f.target_torque = int32_t(nominal_torque / 1000);
  if (nominal_torque <= 100999)
    f.extension_mm = 19.5f;
  else if (nominal_torque <= 400999)
    f.extension_mm = 38.5f;
  // Above 400999 the extension stays empty.
  return f;
}
