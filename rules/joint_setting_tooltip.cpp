/*
 * Builds the fastener list's tooltip from a setting's block by joining eight labelled values in a
 * fixed order. Each value is formatted first, either as a fixed-point number or as a torque in the
 * block's unit, and then passed to field_text with a field name. The result is a plain
 * concatenation with no separator beyond each line's own newlines.
 */
#include "rules/joint_setting_tooltip.h"

#include "Hooks/i18n.h"
#include "fixedpoint.h"
#include "rules/mode_texts.h"

#include <cstdint>

namespace {

// Label, colon and newline, then the value indented by one space and closed by a newline, so an
// empty value still yields its label line.
std::string line(const std::string &label, const std::string &value) { return label + ":\n " + value + "\n"; }

}  // namespace

std::string joint_setting_tooltip(const JointSettingRecord &setting) {
  const JointSettingBlock &b = setting.block;
  const int unit = b.Unit();
  // Only bits 2-3 count here; 4 is pure angle, whereas 12 is angle with torque and keeps its
  // target torque.
  const bool pure_angle = (b.Measuring_method() & 12) == 4;
  // The alert figure is multiplied by 100 and shown with two decimals, so a stored 5 appears as
  // "5.00". Extension and angle are taken as tenths, one decimal each.
  return line(norvane_tr("Measurement Method"), measurement_method_name(b.Method_Byte)) +
         line(norvane_tr("Mode"), operating_mode_name(b.Method_Byte)) +
         line(norvane_tr("Measurement Unit"), unit_name(unit)) +
         line(norvane_tr("Target Torque"),
              pure_angle ? std::string() : field_text(setting, "torque", torque_value_text(b.Torque_Set_Point, unit))) +
         line(norvane_tr("Alert [%]"),
              field_text(setting, "attention", fixedpoint_text(int32_t(b.Attention) * 100, 2, false, 0, "", "."))) +
         line(norvane_tr("Extension [mm]"),
              field_text(setting, "extension", fixedpoint_text(int32_t(b.Extension), 1, false, 0, "", "."))) +
         line(norvane_tr("Target Angle [ ° ]"),
              field_text(setting, "angle", fixedpoint_text(int32_t(b.Angle_Set_Point), 1, false, 0, "", "."))) +
         line(norvane_tr("Preload Torque"), field_text(setting, "joining torque", torque_value_text(b.Joining_Torque, unit)));
}
