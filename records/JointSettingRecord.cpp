/*
 * Converts joint settings between the wrench's fixed-point block, database columns and display
 * text. JointSettingBlock lays its fields out little-endian at fixed offsets.
 * joint_setting_from_columns scales stored reals back into those integer fields through fit_field.
 * Tolerance limits are counted in steps of 100/32768 percent. With tolerance function 2, a stored
 * absolute limit is turned into a percent of the target. in_tolerance checks a measured torque and
 * angle against the limits the block gives.
 */
#include "records/JointSettingRecord.h"

#include "Hooks/i18n.h"
#include "records/le_bytes.h"
#include "Hooks/progress_pulse.h"
#include "auto_conversion.h"
#include "fixedpoint.h"
#include "win32_utf8.h"

#include <algorithm>

#include <cmath>
#include <cstring>

namespace {
// 100 % of a tolerance field is 32768, so one step is this many percent.
constexpr double tolerance_step = 100.0 / 32768.0;
// Exactly 100/32768 as a float, the same step as tolerance_step, for the single-precision
// conversions below.
constexpr float tolerance_step_f = 0.0030517578125f;

}  // namespace

long round_half_away(double value) {
  // Non-finite input gives 0 instead of lround's unspecified result. Halves round away from zero:
  // 2.5 gives 3 and -2.5 gives -3.
  if (!std::isfinite(value)) return 0;
  return std::lround(value);
}

std::array<uint8_t, JointSettingBlock::size> JointSettingBlock::to_bytes() const {
  std::array<uint8_t, size> b{};
  b[0] = Tag;
  b[1] = Length;
  b[2] = Position;
  b[3] = Attention;
  put_u32(&b[4], uint32_t(Joining_Torque));
  put_u32(&b[8], uint32_t(Torque_Set_Point));
  b[12] = Method_Byte;
  b[13] = Unit_Byte;
  put_u16(&b[14], uint16_t(Angle_Set_Point));
  put_u16(&b[16], Upper_Tolerance_Limit_Torque);
  put_u16(&b[18], Lower_Tolerance_Limit_Torque);
  put_u16(&b[20], Upper_Tolerance_Limit_Angle);
  put_u16(&b[22], Lower_Tolerance_Limit_Angle);
  put_u16(&b[24], Extension);
  b[26] = Name_Head[0];
  b[27] = Name_Head[1];
  return b;
}

JointSettingBlock JointSettingBlock::from_bytes(const uint8_t *bytes, std::size_t count) {
  std::array<uint8_t, size> b{};
  // Short input is zero-padded and longer input is cut at size, so a truncated block decodes with
  // zeros in its missing fields.
  std::memcpy(b.data(), bytes, count < size ? count : size);
  JointSettingBlock k;
  k.Tag = b[0];
  k.Length = b[1];
  k.Position = b[2];
  k.Attention = b[3];
  k.Joining_Torque = int32_t(get_u32(&b[4]));
  k.Torque_Set_Point = int32_t(get_u32(&b[8]));
  k.Method_Byte = b[12];
  k.Unit_Byte = b[13];
  k.Angle_Set_Point = int16_t(get_u16(&b[14]));
  k.Upper_Tolerance_Limit_Torque = get_u16(&b[16]);
  k.Lower_Tolerance_Limit_Torque = get_u16(&b[18]);
  k.Upper_Tolerance_Limit_Angle = get_u16(&b[20]);
  k.Lower_Tolerance_Limit_Angle = get_u16(&b[22]);
  k.Extension = get_u16(&b[24]);
  k.Name_Head = {b[26], b[27]};
  return k;
}

float unit_factor(int unit) {
  // Only the low byte picks the factor, and unknown codes use 1, so their torque is shown
  // unscaled.
  switch (unit & 0xFF) {
    case 0: return 1.0f;
    case 1: return 8.850746f;
    case 2: return 0.7375622f;
    case 3: return 11.800994f;
    default: return 1.0f;
  }
}

std::string unit_name(int unit) {
  switch (unit) {
    case 0: return "N·m";
    case 1: return "in·lb";
    case 2: return "ft·lb";
    case 3: return "ft·oz";
    default: return "";
  }
}

std::pair<int, int> tolerance_to_device(int function, double first, double second, double target) {
  auto convert = [&](double value) {
    // With function 2, value 5 on target 50 is 10 %, and 10 / (100/32768) = 3276.8 rounds to 3277.
    // Other functions treat the value as a percent already.
    double raw = function == 2 ? value / target * 100.0 / tolerance_step : value / tolerance_step;
    return int(round_half_away(raw));
  };
  std::pair<int, int> result(convert(first), convert(second));
  progress_pulse();
  return result;
}

std::pair<float, float> tolerance_from_device(int function, int first_raw, int second_raw, float target) {
  progress_pulse();
  auto convert = [&](int raw) {
    // The inverse of tolerance_to_device: raw 3277 gives about 10.0006 %, which function 2 turns
    // into that share of the target.
    float percent = float(raw) * tolerance_step_f;
    if (function != 2) return percent;
    return float(percent / 100.0f * target);
  };
  return {convert(first_raw), convert(second_raw)};
}

std::string method_name(int bits) {
  std::string text;
  // The texts of the set low bits are appended in order, and bits 2 and 3 together pick one of
  // three angle modes.
  if (bits & 1) text += norvane_tr("Peak-hold");
  if (bits & 2) text += norvane_tr("Click");
  switch (bits & 12) {
    case 4: text += norvane_tr("Angle"); break;
    case 8: text += norvane_tr("Torque(+Angle)"); break;
    case 12: text += norvane_tr("Angle(+Torque)"); break;
    default: break;
  }
  // Method 0 is the plain torque method; it gets its name here because no branch above added any
  // text.
  if (bits == 0) text = norvane_tr("Torque");
  return text;
}

std::string joint_method_text(const JointSettingBlock &block) { return method_name(block.Measuring_method()); }

std::string torque_value_text(int32_t torque, int unit) {
  float value = float(torque) * 0.001f * unit_factor(unit);
  // Unit 1 is shown with one decimal and the others with two. For example, 12345 in unit 0 is
  // 12.345, which times 100 rounds to a scaled 1235 with two decimals.
  int decimals = unit == 1 ? 1 : 2;
  long scaled = round_half_away(double(value) * (decimals == 1 ? 10.0 : 100.0));
  return fixedpoint_text(int64_t(scaled), decimals, false, 0, "", ".");
}

bool shows_field(const JointSettingRecord &setting, const char *field) {
  return std::find(setting.unfit_fields.begin(), setting.unfit_fields.end(), field) == setting.unfit_fields.end();
}

std::string field_text(const JointSettingRecord &setting, const char *field, const std::string &text) {
  return shows_field(setting, field) ? text : unshown_sign;
}

std::string target_text(const JointSettingRecord &setting) {
  const JointSettingBlock &block = setting.block;
  // The angle methods start from the preload torque, so that is their target on the list.
  const bool preload = block.Method_Byte & 4;
  const int32_t torque = preload ? block.Joining_Torque : block.Torque_Set_Point;
  std::string text = field_text(setting, preload ? "joining torque" : "torque", torque_value_text(torque, block.Unit())) +
                     unit_name(block.Unit());
  // Bits 2 and 3 mark an angle method, which appends the angle set point given in tenths of a
  // degree: 905 gives 90.5.
  if (block.Measuring_method() & 12)
    text += " " + field_text(setting, "angle", double_text(block.Angle_Set_Point * 0.1)) + "°";
  return text;
}

namespace {
bool within(int32_t target, uint16_t upper, uint16_t lower, int32_t measured) {
  const long double k = tolerance_step;
  // Each limit is the target plus or minus its percent share, truncated toward zero: target 1000
  // with upper 3277 gives 1000 + 100 = 1100. The measured value is compared by magnitude, so -1050
  // passes like 1050.
  long long up = target + (long long)std::trunc((long double)target * upper * k / 100.0L);
  long long low = target - (long long)std::trunc((long double)target * lower * k / 100.0L);
  long long magnitude = std::llabs((long long)measured);
  return low <= magnitude && magnitude <= up;
}
}  // namespace

bool in_tolerance(const JointSettingBlock &block, int32_t torque, int32_t angle) {
  // A tolerance function of 0 turns that check off, so a block with both functions at 0 passes
  // every result.
  if (block.Tolerance_Function_Torque() != 0 &&
      !within(block.Torque_Set_Point, block.Upper_Tolerance_Limit_Torque, block.Lower_Tolerance_Limit_Torque,
              torque))
    return false;
  if (block.Tolerance_Function_Angle() != 0 &&
      !within(block.Angle_Set_Point, block.Upper_Tolerance_Limit_Angle, block.Lower_Tolerance_Limit_Angle, angle))
    return false;
  return true;
}

JointSettingRecord joint_setting_from_columns(const JointSettingColumns &row) {
  JointSettingRecord r;
  JointSettingBlock &b = r.block;
  b.set_Unit(row.unit);
  b.set_Measuring_method(row.method);
  b.set_Tolerance_Function_Torque(row.tolerance_fun);
  b.set_Tolerance_Function_Angle(row.tolerance_fun_angle);
  // The stored reals are divided by the single-precision constants the wrench values were scaled with.
  b.Torque_Set_Point = fit_field<int32_t>(round_half_away(row.torque / double(0.001f)), "torque", r);
  b.Angle_Set_Point = fit_field<int16_t>(round_half_away(row.angle / double(0.1f)), "angle", r);
  b.Joining_Torque = fit_field<int32_t>(round_half_away(row.joining_torque / double(0.001f)), "joining torque", r);
  b.Extension = fit_field<uint16_t>(round_half_away(row.extension / double(0.1f)), "extension", r);
  b.Attention = fit_field<uint8_t>(round_half_away(row.attention), "attention", r);
  // The stored torque is scaled by its unit's factor to give the target that tolerance_to_device
  // divides function-2 limits by.
  float target = unit_factor(row.unit) * float(row.torque);
  std::pair<int, int> torque_tol = tolerance_to_device(b.Tolerance_Function_Torque(), row.tol_lower, row.tol_upper, target);
  // tolerance_to_device returns its results in the order passed, lower limit first.
  b.Lower_Tolerance_Limit_Torque = fit_field<uint16_t>(torque_tol.first, "lower torque tolerance", r);
  b.Upper_Tolerance_Limit_Torque = fit_field<uint16_t>(torque_tol.second, "upper torque tolerance", r);
  // Angle limits are always converted as percents, whatever the angle tolerance function is.
  b.Lower_Tolerance_Limit_Angle =
      fit_field<uint16_t>(round_half_away(row.tol_lower_angle / double(tolerance_step_f)), "lower angle tolerance", r);
  b.Upper_Tolerance_Limit_Angle =
      fit_field<uint16_t>(round_half_away(row.tol_upper_angle / double(tolerance_step_f)), "upper angle tolerance", r);
  r.name = row.name;
  return r;
}
