#ifndef NORVANE_RULES_PANEL_DEFAULTS_H
#define NORVANE_RULES_PANEL_DEFAULTS_H

// What the fastener panel sets when the measurement method changes, and what it takes from a
// wrench's nominal torque when the wrench goes back to its factory settings. No widget here.

#include <cstdint>
#include <optional>

// The fields a measurement method (0 Torque, 4 Angle, 8 Torque(+Angle), 12 Angle(+Torque)) turns on
// and makes editable, and the values it starts them with.
struct MethodSettings {
  bool angle_evaluation = false, torque_evaluation = false;  // the "Yes" radio made active, else "No"
  bool angle_evaluation_editable = false, torque_evaluation_editable = false;
  bool angle_target_editable = false;   // preload and target angle
  bool target_torque_editable = false;  // target torque and its switch
  bool preload_zero = false;            // Torque has no preload
  int target_angle_lower = 0;           // the target angle runs from here to 999°
  int target_angle = 0;
  bool angle_tolerances_zero = false;
  bool torque_tolerances_follow = false;  // the torque tolerance ranges are derived anew
};
MethodSettings method_settings(int method);

// The factory preset of a wrench: the target in whole N·m (the fraction dropped) and the extension,
// 19.5 mm up to 100.999 N·m and 38.5 mm up to 400.999 N·m; above that the reset's 19.5 mm stays.
struct FactoryPreset {
  int32_t target_torque = 0;
  std::optional<float> extension_mm;
};
FactoryPreset factory_preset(uint32_t nominal_torque);

#endif
