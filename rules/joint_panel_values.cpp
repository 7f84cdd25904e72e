/*
 * Converts fastener settings between block units and panel units and rebuilds a block from the
 * panel's values. The two-argument joint_from_panel_values rewrites every field through fit_field.
 * The three-argument one runs it, then copies held bits back into each field whose values match
 * what the panel showed, dropping that field's unfit entries. panel_name_text applies the name
 * rule only to the part inserted_text finds was typed.
 */
#include "rules/joint_panel_values.h"

#include "rules/inserted_text.h"
#include "records/SequenceRecord.h"
#include "records/wrench_ranges.h"

#include <algorithm>
#include <functional>

// Block torque is in 0.001 N·m, so raw 12500 with a unit factor of 1 shows as 12.5; stored_torque
// inverts this without rounding.
double shown_torque(int32_t raw, int unit) { return raw * 0.001 * unit_factor(unit); }

double stored_torque(double shown, int unit) { return shown / unit_factor(unit) / 0.001; }

EvaluationChoice evaluation_choice(int tolerance_function) {
  // Every function except 0 is on and only 2 is absolute, so 3 comes back as 1 through
  // tolerance_function_of.
  return {tolerance_function != 0, tolerance_function == 2};
}

int tolerance_function_of(const EvaluationChoice &choice) { return !choice.on ? 0 : choice.absolute ? 2 : 1; }

ExtensionChoice extension_choice(uint16_t extension) {
  // A stored 250 matches a fixed 25 mm; a value matching none, e.g. 253, becomes its own 25.3 mm.
  for (const auto &fixed : extension_texts())
    if (extension == fixed.first * 10) return {fixed.first, 0};
  return {std::nullopt, extension * 0.1};
}

namespace {
// Both words of an evaluation: 0 while it is off, else the per-cent or absolute encoding.
std::pair<double, double> tolerance_words(const EvaluationChoice &choice, double lower, double upper, double target) {
  const int function = tolerance_function_of(choice);
  return function == 0 ? std::pair<double, double>(0, 0) : tolerance_to_device(function, lower, upper, target);
}
}  // namespace

JointSettingRecord joint_from_panel_values(const JointSettingRecord &held, const JointPanelValues &values) {
  JointSettingRecord r = held;
  r.unfit_fields.clear();
  JointSettingBlock &b = r.block;
  // Mode and unit fall back to the held block's when their combo shows none; the unit is settled
  // first because every torque conversion below uses it.
  const int mode = values.mode ? *values.mode : held.block.Measuring_method() & 3;
  const int unit = values.unit ? *values.unit : held.block.Unit();
  // Bits 2-3 come from the method key and bits 0-1 from the mode.
  b.set_Measuring_method((values.method & 0x0C) | (mode & 3));
  b.set_Unit(unit);
  // Degrees become tenths: 12.5° is 125.
  b.Angle_Set_Point = fit_field<int16_t>(values.target_angle / 0.1, "angle", r);
  b.Joining_Torque = fit_field<int32_t>(stored_torque(values.preload, unit), "joining torque", r);
  b.set_Tolerance_Function_Angle(tolerance_function_of(values.angle_evaluation));
  // Each tolerance converts against its own target, the angle's in degrees and the torque's in the
  // unit.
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
  b.Extension = fit_field<uint16_t>(extension_mm / 0.1, "extension", r);
  b.Attention = fit_field<uint8_t>(values.alert, "attention", r);
  return r;
}

JointSettingRecord joint_from_panel_values(const JointSettingRecord &held, const JointPanelValues &shown,
                                           const JointPanelValues &values) {
  JointSettingRecord r = joint_from_panel_values(held, values);
  const JointSettingBlock &h = held.block;
  JointSettingBlock &b = r.block;
  // Held bits back into an untouched field; what fit_field said of the field no longer holds.
  auto keep = [&r](bool untouched, std::initializer_list<const char *> fields, const std::function<void()> &copy) {
    if (!untouched) return;
    copy();
    for (const char *field : fields)
      r.unfit_fields.erase(std::remove(r.unfit_fields.begin(), r.unfit_fields.end(), field), r.unfit_fields.end());
  };
  // A torque counts as untouched only while the unit is too, since its stored value depends on the
  // unit.
  const bool same_unit = values.unit == shown.unit;
  const bool same_torque = same_unit && values.target_torque == shown.target_torque;
  const bool same_angle = values.target_angle == shown.target_angle;
  auto same_evaluation = [](const EvaluationChoice &a, const EvaluationChoice &b) {
    return a.on == b.on && a.absolute == b.absolute;
  };
  // Restores held's whole measuring-method value; it is not fit-checked, so no field name is
  // dropped.
  keep(values.method == shown.method && values.mode == shown.mode, {},
       [&] { b.set_Measuring_method(h.Measuring_method()); });
  keep(same_unit, {}, [&] { b.set_Unit(h.Unit()); });
  keep(same_angle, {"angle"}, [&] { b.Angle_Set_Point = h.Angle_Set_Point; });
  keep(same_unit && values.preload == shown.preload, {"joining torque"},
       [&] { b.Joining_Torque = h.Joining_Torque; });
  keep(same_torque, {"torque"}, [&] { b.Torque_Set_Point = h.Torque_Set_Point; });
  // Absolute limits are derived from the target, so after a target change the held words would no
  // longer match and the limits are rebuilt.
  keep(same_evaluation(values.angle_evaluation, shown.angle_evaluation) && values.angle_lower == shown.angle_lower &&
           values.angle_upper == shown.angle_upper && (!values.angle_evaluation.absolute || same_angle),
       {"lower angle tolerance", "upper angle tolerance"}, [&] {
         b.set_Tolerance_Function_Angle(h.Tolerance_Function_Angle());
         b.Lower_Tolerance_Limit_Angle = h.Lower_Tolerance_Limit_Angle;
         b.Upper_Tolerance_Limit_Angle = h.Upper_Tolerance_Limit_Angle;
       });
  keep(same_evaluation(values.torque_evaluation, shown.torque_evaluation) &&
           values.torque_lower == shown.torque_lower && values.torque_upper == shown.torque_upper &&
           (!values.torque_evaluation.absolute || same_torque),
       {"lower torque tolerance", "upper torque tolerance"}, [&] {
         b.set_Tolerance_Function_Torque(h.Tolerance_Function_Torque());
         b.Lower_Tolerance_Limit_Torque = h.Lower_Tolerance_Limit_Torque;
         b.Upper_Tolerance_Limit_Torque = h.Upper_Tolerance_Limit_Torque;
       });
  // Untouched only when the fixed-or-own choice and both lengths are all as shown.
  keep(values.other_extension == shown.other_extension && values.other_extension_mm == shown.other_extension_mm &&
           values.fixed_extension_mm == shown.fixed_extension_mm,
       {"extension"}, [&] { b.Extension = h.Extension; });
  keep(values.alert == shown.alert, {"attention"}, [&] { b.Attention = h.Attention; });
  return r;
}

namespace {
std::size_t characters(const std::string &text) {
  // Counts characters as the bytes that do not continue a UTF-8 character.
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return !continuation_byte(c); }));
}
}  // namespace

std::string panel_name_text(const std::string &before, const std::string &after) {
  constexpr std::size_t most = 20;
  const InsertedText in = inserted_text(before, after);
  const std::string kept_head = after.substr(0, in.head), kept_tail = after.substr(after.size() - in.tail);
  // Head and tail are taken from `after`, which equals `before` there byte for byte. They are
  // counted in characters, and the typed part is cut so the total stays within 20. The min stops
  // the subtraction wrapping when the kept part already exceeds 20, which leaves nothing typed.
  // For example, 18 kept characters plus typed "abcd" keep "ab".
  const std::size_t kept = characters(kept_head) + characters(kept_tail);
  // The filter leaves one byte per character.
  const std::string typed =
      filter_name(after.substr(in.head, after.size() - in.tail - in.head)).substr(0, most - std::min(kept, most));
  return kept_head + typed + kept_tail;
}
