#ifndef NORVANE_RECORDS_JOINT_SETTING_RECORD_H
#define NORVANE_RECORDS_JOINT_SETTING_RECORD_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// One fastener setting in the layout of the wrench's fastener chunk (28 bytes, little-endian).
// Byte 12 packs mode/method (bits 0-3) and the two tolerance functions (bits 4-5 torque, 6-7 angle);
// byte 13 holds the unit code in bits 0-2 and carries bits 3-7 unchanged, so both are kept as bytes.
struct JointSettingBlock {
  static constexpr std::size_t size = 28;

  uint8_t Tag = 0;
  uint8_t Length = 0;
  uint8_t Position = 0;
  uint8_t Attention = 0;
  int32_t Joining_Torque = 0;    // 0.001 N·m
  int32_t Torque_Set_Point = 0;  // 0.001 N·m
  uint8_t Method_Byte = 0;       // byte 12
  uint8_t Unit_Byte = 0;         // byte 13
  int16_t Angle_Set_Point = 0;   // 0.1°
  uint16_t Upper_Tolerance_Limit_Torque = 0;  // 32768 = 100 %
  uint16_t Lower_Tolerance_Limit_Torque = 0;
  uint16_t Upper_Tolerance_Limit_Angle = 0;
  uint16_t Lower_Tolerance_Limit_Angle = 0;
  uint16_t Extension = 0;  // 0.1 mm
  std::array<uint8_t, 2> Name_Head{};  // bytes 26-27, carried unchanged

  int Measuring_method() const { return Method_Byte & 0x0F; }
  int Tolerance_Function_Torque() const { return (Method_Byte >> 4) & 3; }
  int Tolerance_Function_Angle() const { return (Method_Byte >> 6) & 3; }
  int Unit() const { return Unit_Byte & 7; }
  void set_Measuring_method(int bits) { Method_Byte = uint8_t((Method_Byte & 0xF0) | (bits & 0x0F)); }
  void set_Tolerance_Function_Torque(int f) { Method_Byte = uint8_t((Method_Byte & 0xCF) | ((f & 3) << 4)); }
  void set_Tolerance_Function_Angle(int f) { Method_Byte = uint8_t((Method_Byte & 0x3F) | ((f & 3) << 6)); }
  void set_Unit(int unit) { Unit_Byte = uint8_t((Unit_Byte & 0xF8) | (unit & 7)); }

  std::array<uint8_t, size> to_bytes() const;
  // Reads the first `count` bytes (at most 28); the rest stay 0. A direct preset chunk has 26.
  static JointSettingBlock from_bytes(const uint8_t *bytes, std::size_t count = size);

  bool operator==(const JointSettingBlock &o) const { return to_bytes() == o.to_bytes(); }
  bool operator!=(const JointSettingBlock &o) const { return !(*this == o); }
};

// A fastener setting as the program passes it around. `id` is the full database id (0 when the
// setting does not come from the database); the block's Position byte holds only its low 8 bits.
struct JointSettingRecord {
  JointSettingBlock block;
  std::string name;
  int32_t sequence_count = 0;  // filled only by the fastener list
  int32_t result_count = 0;    // filled only by the fastener list
  int64_t id = 0;
  // Fields whose value the wrench's field cannot hold ("torque tolerance", ...). The block holds
  // the nearest value the field can, so nothing wraps; a save refuses the setting.
  std::vector<std::string> unfit_fields;
};

// The columns of a `joint_setting` row as stored (torques in N·m, angle in degrees, extension in
// mm, tolerances in percent or absolute in the fastener's unit); NULL columns are read as 0.
struct JointSettingColumns {
  int unit = 0;
  int method = 0;
  int tolerance_fun = 0;
  double torque = 0;
  double angle = 0;
  double tol_lower = 0;
  double tol_upper = 0;
  double attention = 0;
  double extension = 0;
  std::string name;
  double joining_torque = 0;
  int tolerance_fun_angle = 0;
  double tol_lower_angle = 0;
  double tol_upper_angle = 0;
};

// `value` in a field of type T, or, when T cannot hold it, the nearest value T holds with `field`
// named in the record's unfit_fields. Every conversion into the block goes through here.
template <class T> T fit_field(long value, const char *field, JointSettingRecord &r) {
  const long low = long(std::numeric_limits<T>::min()), high = long(std::numeric_limits<T>::max());
  if (value >= low && value <= high) return T(value);
  r.unfit_fields.push_back(field);
  return T(value < low ? low : high);
}

// Rebuilds the block from a row; Tag, Length, Position and bytes 26-27 stay 0. A value beyond its
// field (a tolerance past 65535/32768 = 199.99 %, an angle past ±3276.7°, an attention past 255, a
// negative value of an unsigned field, a torque past 32 bits) is named in `unfit_fields`.
JointSettingRecord joint_setting_from_columns(const JointSettingColumns &row);

// Display units per N·m (single precision); unit codes other than 0..3 give 1.0 and "".
float unit_factor(int unit);
std::string unit_name(int unit);

// Tolerances as the user sees them (percent, or absolute in the unit of `target`) to the wrench's
// fractions (32768 = 100 %) and back; the first result belongs to the first value.
std::pair<int, int> tolerance_to_device(int function, double first, double second, double target);
std::pair<float, float> tolerance_from_device(int function, int first_raw, int second_raw, float target);

// Text of mode and method bits (translated); "Torque" only when all bits are 0.
std::string method_name(int bits);
std::string joint_method_text(const JointSettingBlock &block);
// A torque (0.001 N·m) in `unit` without the unit's name: one decimal for in·lb, two for the others.
std::string torque_value_text(int32_t torque, int unit);
// Whether the block's field named so in unfit_fields ("torque", "angle", ...) holds the stored value.
bool shows_field(const JointSettingRecord &setting, const char *field);
// `text` of the field where it holds the stored value, else unshown_sign: what every list, export
// and file shows of a value another program stored past the field.
std::string field_text(const JointSettingRecord &setting, const char *field, const std::string &text);
// Short target text: "25.00N·m", or with an angle method "5.00N·m 30°"; a torque or angle the
// block could not hold as unshown_sign ("?N·m").
std::string target_text(const JointSettingRecord &setting);
// Whether a peak torque (0.001 N·m) and angle (0.1°) lie inside the block's tolerances.
bool in_tolerance(const JointSettingBlock &block, int32_t torque, int32_t angle);

// Nearest integer, halves away from zero; values that are not finite give 0.
long round_half_away(double value);

#endif
