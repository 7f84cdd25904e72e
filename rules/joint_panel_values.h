#ifndef NORVANE_RULES_JOINT_PANEL_VALUES_H
#define NORVANE_RULES_JOINT_PANEL_VALUES_H

// A fastener setting's block as the fastener panel shows it, and the block it takes back from what
// the panel shows: torques in the fastener's unit, the angle in degrees, tolerances in per cent or
// absolute against their target, the extension as one of the fixed lengths or a length of its own.

#include "records/JointSettingRecord.h"

#include <cstdint>
#include <optional>
#include <string>

// Torque of the block (0.001 N·m) in `unit`, and back unrounded: fit_field checks it before it rounds.
double shown_torque(int32_t raw, int unit);
double stored_torque(double shown, int unit);

// The evaluation radios of a tolerance function (0 none, 1 per cent, 2 absolute); 3 shows as per cent.
struct EvaluationChoice {
  bool on = false;
  bool absolute = false;
};
EvaluationChoice evaluation_choice(int tolerance_function);
int tolerance_function_of(const EvaluationChoice &choice);

// A stored extension (0.1 mm) as the panel shows it: the first fixed length (mm) ten times of which
// it equals, or else its own length in mm.
struct ExtensionChoice {
  std::optional<float> fixed_mm;
  double other_mm = 0;
};
ExtensionChoice extension_choice(uint16_t extension);

// What the panel's fields hold when a fastener setting is taken back.
struct JointPanelValues {
  int method = 0;            // key of the method combo: byte 12 bits 2-3 in place
  std::optional<int> mode;   // key of the mode combo; none while it shows no mode
  std::optional<int> unit;   // key of the unit combo; none while it shows no unit
  double alert = 0;          // per cent
  double preload = 0;        // in the unit
  double target_torque = 0;  // in the unit
  double target_angle = 0;   // degrees
  EvaluationChoice torque_evaluation, angle_evaluation;
  double torque_lower = 0, torque_upper = 0;  // per cent, or absolute in the unit
  double angle_lower = 0, angle_upper = 0;    // per cent, or absolute in degrees
  bool other_extension = false;
  double other_extension_mm = 0;
  float fixed_extension_mm = 0;  // the chosen fixed length; 0 when none is chosen
};

// `held` with its block rewritten from `values`. Tag, length, position, bytes 26-27 and byte 13
// bits 3-7 stay as held, and so do the mode bits and the unit while their combo shows none (a Click
// or ft·oz preset read from a wrench); the torques then use the held unit. Name, id and counts stay.
// A value the block's field cannot hold is named in unfit_fields, never wrapped.
JointSettingRecord joint_from_panel_values(const JointSettingRecord &held, const JointPanelValues &values);

// `held` rewritten from `values` where the user changed them: a field whose values equal what the
// panel showed of `held` (`shown`, read back before the user touched a field) keeps held's bits, as
// showing rounds (a 12.5 % tolerance shows as 12 %). A tolerance in absolute units is untouched only
// while its target is, too.
JointSettingRecord joint_from_panel_values(const JointSettingRecord &held, const JointPanelValues &shown,
                                           const JointPanelValues &values);

// The name rule of the panel, for what the user types: of the change of the entry's text from
// `before` to `after`, the inserted characters keep the allowed ones only (filter_name), and only
// as many as leave the name at most 20 characters. The rest stays as it was, so a stored name that
// the rule would not let the user type (longer, other characters) is shown and kept as stored.
std::string panel_name_text(const std::string &before, const std::string &after);

#endif
