#include "rules/joint_panel_values.h"

#include "records/SequenceRecord.h"
#include "records/wrench_ranges.h"

double shown_torque(int32_t raw, int unit) { return raw * 0.001 * unit_factor(unit); }

long stored_torque(double shown, int unit) { return round_half_away(shown / unit_factor(unit) / 0.001); }

EvaluationChoice evaluation_choice(int tolerance_function) {
  return {tolerance_function != 0, tolerance_function == 2};
}

int tolerance_function_of(const EvaluationChoice &choice) { return !choice.on ? 0 : choice.absolute ? 2 : 1; }

ExtensionChoice extension_choice(uint16_t extension) {
  for (const auto &fixed : extension_texts())
    if (extension == fixed.first * 10) return {fixed.first, 0};
  return {std::nullopt, extension * 0.1};
}

namespace {
// Both words of an evaluation: 0 while it is off, else the per-cent or absolute encoding.
std::pair<int, int> tolerance_words(const EvaluationChoice &choice, double lower, double upper, double target) {
  const int function = tolerance_function_of(choice);
  return function == 0 ? std::pair<int, int>(0, 0) : tolerance_to_device(function, lower, upper, target);
}
}  // namespace

JointSettingRecord joint_from_panel_values(const JointSettingRecord &held, const JointPanelValues &values) {
  JointSettingRecord r = held;
  r.unfit_fields.clear();
  JointSettingBlock &b = r.block;
  const int mode = values.mode ? *values.mode : held.block.Measuring_method() & 3;
  const int unit = values.unit ? *values.unit : held.block.Unit();
  b.set_Measuring_method((values.method & 0x0C) | (mode & 3));
  b.set_Unit(unit);
  b.Angle_Set_Point = fit_field<int16_t>(round_half_away(values.target_angle / 0.1), "angle", r);
  b.Joining_Torque = fit_field<int32_t>(stored_torque(values.preload, unit), "joining torque", r);
  b.set_Tolerance_Function_Angle(tolerance_function_of(values.angle_evaluation));
  const auto angle_words =
      tolerance_words(values.angle_evaluation, values.angle_lower, values.angle_upper, values.target_angle);
  b.Lower_Tolerance_Limit_Angle = fit_field<uint16_t>(angle_words.first, "lower angle tolerance", r);
  b.Upper_Tolerance_Limit_Angle = fit_field<uint16_t>(angle_words.second, "upper angle tolerance", r);
  b.Torque_Set_Point = fit_field<int32_t>(stored_torque(values.target_torque, unit), "torque", r);
  b.set_Tolerance_Function_Torque(tolerance_function_of(values.torque_evaluation));
  const auto torque_words =
      tolerance_words(values.torque_evaluation, values.torque_lower, values.torque_upper, values.target_torque);
  b.Lower_Tolerance_Limit_Torque = fit_field<uint16_t>(torque_words.first, "lower torque tolerance", r);
  b.Upper_Tolerance_Limit_Torque = fit_field<uint16_t>(torque_words.second, "upper torque tolerance", r);
  const double extension_mm = values.other_extension ? values.other_extension_mm : double(values.fixed_extension_mm);
  b.Extension = fit_field<uint16_t>(round_half_away(extension_mm / 0.1), "extension", r);
  b.Attention = fit_field<uint8_t>(round_half_away(values.alert), "attention", r);
  return r;
}

std::string panel_name_text(const std::string &text) { return filter_name(text).substr(0, 20); }
