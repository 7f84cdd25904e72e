/*
 * Builds the Direct Input texts from a preset block. The angle fields and the preload (mf) are
 * filled for every method except torque. The angle method returns before the torque fields, so a
 * method that is neither fills both groups.
 */
#include "rules/direct_input.h"

#include "records/JointSettingRecord.h"
#include "rules/mode_texts.h"
#include "rules/wrench_sequence_tooltip.h"

#include "fixedpoint.h"

#include <cstdint>

namespace {

constexpr int method_torque = 0, method_angle = 1;
constexpr int tolerance_none = 0, tolerance_absolute = 2;

std::string bold(const std::string &text) { return "<b>" + text + "</b>"; }
std::string whole(double value) { return std::to_string(round_half_away(value)); }
std::string tenths(int32_t value) { return fixedpoint_text(int64_t(value), 1, false, 0, "", "."); }
// Percent of a tolerance field (32768 = 100 %), whole.
long percent_of(uint16_t raw) { return round_half_away(double(raw) * 100.0 / 32768.0); }

}  // namespace

DirectInputTexts direct_input_texts(const JointSettingBlock &p, bool connected) {
  DirectInputTexts t;
  if (!connected) return t;
  const int bits = p.Measuring_method();
  // Bits 2-3 of the measuring method: 0 selects torque only, 1 angle only, and any other value
  // falls through to both parts.
  const int method = (bits >> 2) & 3;
  t.method = bold(escaped_markup(measurement_method_name(bits)));
  t.mode = bold(escaped_markup(operating_mode_name(bits)));
  t.alert = bold(std::to_string(p.Attention) + " %");
  t.extension = bold(tenths(p.Extension) + " mm");
  const std::string unit = escaped_markup(unit_name(p.Unit()));
  if (method != method_torque) {
    t.angle_target = bold(tenths(p.Angle_Set_Point)) + "°";
    const int function = p.Tolerance_Function_Angle();
    if (function != tolerance_none) {
      const auto shown = [&](uint16_t raw) {
        const long pct = percent_of(raw);
        if (function != tolerance_absolute) return bold(std::to_string(pct) + " %");
        // The set point is in tenths of a degree, so dividing by 1000 turns the per-cent share
        // into degrees: 900 (90.0°) at 10 % shows "9 °".
        return bold(whole(double(p.Angle_Set_Point) * double(pct) / 1000.0) + " °");
      };
      t.angle_minus = shown(p.Lower_Tolerance_Limit_Angle);
      t.angle_plus = shown(p.Upper_Tolerance_Limit_Angle);
    }
    t.mf = bold(torque_value_text(p.Joining_Torque, p.Unit()) + " " + unit);
    if (method == method_angle) return t;
  }
  t.mt = bold(torque_value_text(p.Torque_Set_Point, p.Unit()) + " " + unit);
  const int function = p.Tolerance_Function_Torque();
  if (function == tolerance_none) return t;
  // The target is converted into the display unit (0.001 N·m times the unit factor) before going
  // to tolerance_from_device with both limit words; the suffix is the unit for absolute tolerances
  // and per cent otherwise.
  const float target = float(p.Torque_Set_Point) * 0.001f * unit_factor(p.Unit());
  const auto [lower, upper] =
      tolerance_from_device(function, p.Lower_Tolerance_Limit_Torque, p.Upper_Tolerance_Limit_Torque, target);
  const std::string suffix = function == tolerance_absolute ? unit : "%";
  t.m_minus = bold(whole(lower) + " " + suffix);
  t.m_plus = bold(whole(upper) + " " + suffix);
  return t;
}
