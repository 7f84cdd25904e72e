// Fastener block layout, units, tolerance conversions, method and target texts, in-tolerance test.

#include "records/JointSettingRecord.h"

#include "Hooks/progress_pulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The expected bytes give the 28-byte layout. Tag, Length, Position and Attention take one byte
// each; Joining_Torque sits at 4 and Torque_Set_Point at 8, four bytes each. Method_Byte is at 12
// and Unit_Byte at 13. Two-byte fields follow at 14 (angle), 16 to 22 (upper and lower torque
// tolerance, then upper and lower angle tolerance) and 24 (Extension), and the two name bytes sit
// at 26.
TEST(JointSettingBlock, PacksEveryFieldAtItsOffsetLittleEndian) {
  JointSettingBlock b;
  b.Tag = 0x87;
  b.Length = 0x1E;
  b.Position = 3;
  b.Attention = 80;
  b.Joining_Torque = -2;              // fe ff ff ff
  b.Torque_Set_Point = 0x01020304;
  b.Method_Byte = 0x9D;
  b.Unit_Byte = 0xF9;
  b.Angle_Set_Point = -300;           // d4 fe
  b.Upper_Tolerance_Limit_Torque = 0x1112;
  b.Lower_Tolerance_Limit_Torque = 0x2122;
  b.Upper_Tolerance_Limit_Angle = 0x3132;
  b.Lower_Tolerance_Limit_Angle = 0x4142;
  b.Extension = 0x5152;
  b.Name_Head = {'A', 'B'};
  const std::vector<uint8_t> expected = {0x87, 0x1E, 3,    80,   0xfe, 0xff, 0xff, 0xff, 0x04, 0x03,
                                         0x02, 0x01, 0x9D, 0xF9, 0xd4, 0xfe, 0x12, 0x11, 0x22, 0x21,
                                         0x32, 0x31, 0x42, 0x41, 0x52, 0x51, 'A',  'B'};
  auto bytes = b.to_bytes();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);

  JointSettingBlock back = JointSettingBlock::from_bytes(expected.data());
  EXPECT_EQ(back, b);
  EXPECT_EQ(back.Joining_Torque, -2);
  EXPECT_EQ(back.Angle_Set_Point, -300);
  // Method_Byte 0x9D (1001 1101) splits into the measuring method in bits 0-3 (0xD), the torque
  // tolerance function in bits 4-5 (01) and the angle tolerance function in bits 6-7 (10).
  // Unit_Byte 0xF9 gives unit 1 from bits 0-2.
  EXPECT_EQ(back.Measuring_method(), 0xD);
  EXPECT_EQ(back.Tolerance_Function_Torque(), 1);
  EXPECT_EQ(back.Tolerance_Function_Angle(), 2);
  EXPECT_EQ(back.Unit(), 1);

  // Changing the unit keeps bits 3-7 of its byte; a 26-byte direct preset leaves bytes 26-27 at 0.
  back.set_Unit(2);
  EXPECT_EQ(back.Unit_Byte, 0xFA);
  // A length of 26 stops after Extension, so the name bytes keep their default of 0.
  JointSettingBlock preset = JointSettingBlock::from_bytes(expected.data(), 26);
  EXPECT_EQ(preset.Name_Head[0], 0);
  EXPECT_EQ(preset.Extension, 0x5152);
}

// Codes 0-3 have a factor from N·m and a name; other codes, as 5 and 7 show, get factor 1 and an
// empty name.
TEST(TorqueUnits, FactorsAndNames) {
  struct Case { int code; float factor; const char *name; };
  for (const Case &c : std::vector<Case>{{0, 1.0f, "N·m"}, {1, 8.850746f, "in·lb"}, {2, 0.7375622f, "ft·lb"},
                                         {3, 11.800994f, "ft·oz"}, {5, 1.0f, ""}, {7, 1.0f, ""}}) {
    EXPECT_EQ(unit_factor(c.code), c.factor) << c.code;
    EXPECT_EQ(unit_name(c.code), c.name) << c.code;
  }
}

TEST(ToleranceConversion, ToAndFromTheWrenchFraction) {
  struct To { int function; double first, second, target; int raw1, raw2; };
  // The raw value is a fraction of 32768. With percentage function 1, 10 % becomes 3276.8, rounded
  // to 3277, and 5 % becomes 1638, whatever the target. With absolute function 2, the value is
  // first taken as a share of the target (1 of 20 is 5 %), and a zero target gives 0 for both
  // limits.
  for (const To &c : std::vector<To>{{1, 10.0, 5.0, 0.0, 3277, 1638},
                                     {1, 10.0, 5.0, 123.0, 3277, 1638},
                                     {2, 1.0, 2.0, 20.0, 1638, 3277},
                                     {2, 1.0, 2.0, 0.0, 0, 0}}) {
    std::pair<int, int> raw = tolerance_to_device(c.function, c.first, c.second, c.target);
    EXPECT_EQ(raw.first, c.raw1) << c.function << " target " << c.target;
    EXPECT_EQ(raw.second, c.raw2) << c.function << " target " << c.target;
  }
  struct From { int function; int raw; float target; float value; };
  // The way back is raw / 32768, times 100 for function 1 (3277 gives 10.0006103515625) or times
  // the target for function 2 (1638 of 20 gives 0.999755859375). Each raw value is passed once as
  // the first limit and once as the second.
  for (const From &c : std::vector<From>{{1, 32768, 0.0f, 100.0f}, {1, 3277, 0.0f, 10.0006103515625f},
                                         {2, 1638, 20.0f, 0.999755859375f}}) {
    EXPECT_EQ(tolerance_from_device(c.function, c.raw, 0, c.target).first, c.value) << c.raw;
    EXPECT_EQ(tolerance_from_device(c.function, 0, c.raw, c.target).second, c.value) << c.raw;
  }
}

// Two conversions while a pulse is set count two pulses; after the pulse is cleared with nullptr,
// the third conversion adds none.
TEST(ToleranceConversion, PulsesTheProgressWindowWhileItExists) {
  int pulses = 0;
  set_progress_pulse([&] { ++pulses; });
  tolerance_to_device(1, 1.0, 2.0, 3.0);
  tolerance_from_device(1, 1, 2, 3.0f);
  set_progress_pulse(nullptr);
  tolerance_to_device(1, 1.0, 2.0, 3.0);
  EXPECT_EQ(pulses, 2);
}

TEST(MethodName, ModeAndMethodBitsRunTogether) {
  struct Case { int bits; const char *text; };
  // Bits 0 and 1 name Peak-hold and Click, and bits 2-3 the mode (4 Angle, 8 Torque(+Angle), 12
  // Angle(+Torque)). The method names come first, and mode 0 reads Torque only when neither method
  // bit is set.
  for (const Case &c : std::vector<Case>{{0, "Torque"}, {1, "Peak-hold"}, {2, "Click"}, {3, "Peak-holdClick"},
                                         {4, "Angle"}, {6, "ClickAngle"}, {8, "Torque(+Angle)"},
                                         {9, "Peak-holdTorque(+Angle)"}, {12, "Angle(+Torque)"}})
    EXPECT_EQ(method_name(c.bits), c.text) << c.bits;
  JointSettingBlock b;
  b.Method_Byte = 0xF6;  // tolerance bits do not count
  EXPECT_EQ(joint_method_text(b), "ClickAngle");
}

TEST(TargetText, TorqueInEveryUnitThePreloadOfAngleMethodsAndTheSignForWhatTheBlockCouldNotHold) {
  struct Case { int method; int unit; int32_t torque, preload; int16_t angle; std::vector<std::string> unfit; const char *text; };
  // Torque is in 0.001 N·m, times the unit factor: 25000 is 25.00 N·m, 221.3 in·lb with one
  // decimal, or 18.44 ft·lb, while unit 5 has no name and factor 1. Methods 4 and 12 show the
  // preload instead of the torque, followed by the angle in tenths of a degree (905 is 90.5°, 300
  // is 30° without a decimal).
  for (const Case &c : std::vector<Case>{{0, 0, 25000, 0, 0, {}, "25.00N·m"},
                                         {0, 1, 25000, 0, 0, {}, "221.3in·lb"},
                                         {0, 2, 25000, 0, 0, {}, "18.44ft·lb"},
                                         {0, 3, 25000, 0, 0, {}, "295.02ft·oz"},
                                         {0, 5, 1234, 0, 0, {}, "1.23"},
                                         {12, 0, 30000, 5000, 300, {}, "5.00N·m 30°"},
                                         {4, 0, 30000, 5000, 905, {}, "5.00N·m 90.5°"},
                                         {8, 0, 30000, 5000, -15, {}, "30.00N·m -1.5°"},
                                         {1, 0, -2500, 0, 0, {}, "-2.50N·m"},
                                         // The block's nearest value is no value of the row.
                                         {0, 0, INT32_MIN, 0, 0, {"torque"}, "?N·m"},
                                         {0, 3, INT32_MAX, 0, 0, {"torque"}, "?ft·oz"},
                                         {0, 0, 25000, INT32_MAX, 0, {"joining torque"}, "25.00N·m"},
                                         {12, 0, 30000, INT32_MAX, 300, {"joining torque"}, "?N·m 30°"},
                                         {12, 0, INT32_MAX, 5000, 300, {"torque"}, "5.00N·m 30°"},
                                         {8, 0, 30000, 0, INT16_MAX, {"angle"}, "30.00N·m ?°"},
                                         {8, 0, 30000, 0, 0, {"extension", "attention"}, "30.00N·m 0°"}}) {
    JointSettingRecord r;
    JointSettingBlock &b = r.block;
    b.set_Measuring_method(c.method);
    b.set_Unit(c.unit);
    b.Torque_Set_Point = c.torque;
    b.Joining_Torque = c.preload;
    b.Angle_Set_Point = c.angle;
    // A name in unfit_fields turns a value into ? only where the text shows that value. Joining
    // torque counts only for the angle methods, torque only where the torque is shown, and
    // extension or attention change nothing.
    r.unfit_fields = c.unfit;
    EXPECT_EQ(target_text(r), c.text) << c.method << "/" << c.unit;
  }
}

TEST(InTolerance, MagnitudeWithinTruncatedLimits) {
  JointSettingBlock torque;
  torque.Torque_Set_Point = 10000;
  torque.Upper_Tolerance_Limit_Torque = torque.Lower_Tolerance_Limit_Torque = 3277;
  // 3277 is 10.0006 % of 10000, which is 1000.06, truncated to 1000, so 9000 to 11000 pass. The
  // magnitude is compared, so -10500 passes and -11001 fails.
  torque.set_Tolerance_Function_Torque(1);
  JointSettingBlock angle;
  angle.Angle_Set_Point = 900;
  angle.Upper_Tolerance_Limit_Angle = 3277;
  angle.Lower_Tolerance_Limit_Angle = 1638;
  angle.set_Tolerance_Function_Angle(2);
  JointSettingBlock both = torque;
  // OR-ing the two method bytes switches both evaluations on, so 991° fails by angle and 12000
  // fails by torque.
  both.Method_Byte = uint8_t(torque.Method_Byte | angle.Method_Byte);
  both.Angle_Set_Point = 900;
  both.Upper_Tolerance_Limit_Angle = 3277;
  both.Lower_Tolerance_Limit_Angle = 1638;
  JointSettingBlock none = both;
  none.Method_Byte = 0x0F;  // mode and method bits alone switch no evaluation on

  // Angle limits: 900 - trunc(900 * 4.9988 %) = 856 and 900 + trunc(900 * 10.0006 %) = 990.
  struct Case { const JointSettingBlock *block; int32_t torque, angle; bool ok; };
  for (const Case &c : std::vector<Case>{{&torque, 9000, 0, true},   {&torque, 11000, 0, true},
                                         {&torque, 8999, 0, false},  {&torque, 11001, 0, false},
                                         {&torque, -10500, 0, true}, {&torque, -11001, 0, false},
                                         {&angle, 0, 856, true},     {&angle, 0, 990, true},
                                         {&angle, 0, 855, false},    {&angle, 0, -991, false},
                                         {&both, 10000, 900, true},  {&both, 10000, 991, false},
                                         {&both, 12000, 900, false}, {&none, 0, 0, true}})
    EXPECT_EQ(in_tolerance(*c.block, c.torque, c.angle), c.ok) << c.torque << "/" << c.angle;
}

TEST(JointSettingFromColumns, RebuildsTheBlockFromAStoredRow) {
  // An all-zero row rebuilds the default block with an empty name.
  JointSettingRecord zero = joint_setting_from_columns(JointSettingColumns());
  EXPECT_EQ(zero.block, JointSettingBlock());
  EXPECT_EQ(zero.name, "");

  JointSettingColumns row;
  row.unit = 1;
  row.method = 9;
  row.tolerance_fun = 2;  // absolute, in in·lb of the 25 N·m target (221.27 in·lb)
  row.torque = 25.0;
  row.angle = -12.5;
  row.tol_lower = 11.06;
  row.tol_upper = 22.13;
  row.attention = 79.6;
  row.extension = 1.9;
  row.name = "M8";
  row.joining_torque = 5.5;
  row.tolerance_fun_angle = 1;
  row.tol_lower_angle = 10.0;
  row.tol_upper_angle = 5.0;
  // Values are scaled to the block's units: 25 N·m to 25000, 5.5 to 5500, -12.5° to -125 tenths,
  // extension 1.9 to 19, and attention 79.6 rounded to 80. The absolute torque limits 11.06 and
  // 22.13 are 5 % and 10 % of 221.27, hence 1638 and 3277. The angle limits are percentages under
  // function 1, so 10 % becomes 3277 and 5 % becomes 1638.
  JointSettingRecord r = joint_setting_from_columns(row);
  const JointSettingBlock &b = r.block;
  EXPECT_EQ(b.Tag, 0);
  EXPECT_EQ(b.Position, 0);
  EXPECT_EQ(b.Unit(), 1);
  EXPECT_EQ(b.Measuring_method(), 9);
  EXPECT_EQ(b.Tolerance_Function_Torque(), 2);
  EXPECT_EQ(b.Tolerance_Function_Angle(), 1);
  EXPECT_EQ(b.Torque_Set_Point, 25000);
  EXPECT_EQ(b.Joining_Torque, 5500);
  EXPECT_EQ(b.Angle_Set_Point, -125);
  EXPECT_EQ(b.Extension, 19);
  EXPECT_EQ(b.Attention, 80);
  EXPECT_EQ(b.Lower_Tolerance_Limit_Torque, 1638);
  EXPECT_EQ(b.Upper_Tolerance_Limit_Torque, 3277);
  EXPECT_EQ(b.Lower_Tolerance_Limit_Angle, 3277);
  EXPECT_EQ(b.Upper_Tolerance_Limit_Angle, 1638);
  EXPECT_EQ(r.name, "M8");
}

// A value the wrench's field cannot hold is named, and the field keeps the nearest value it can,
// never a wrapped one (250 % would be 50 %, 3300° would be -3253.6°, an attention of 300 would be 44).
TEST(JointSettingFromColumns, ValuesBeyondTheirFieldAreNamedNotWrapped) {
  // Each case changes one column of a 25 N·m row with percentage torque tolerances, then checks
  // the names reported unfit and one field of the block. 199 % is 65208.32 on the scale of 32768
  // per 100 %, so it fits; 250 % would be 81920 and is held at 65535. 3276.7° is 32767 tenths, the
  // most a signed 16-bit angle holds.
  struct Case {
    const char *what;
    std::function<void(JointSettingColumns &)> set;
    std::vector<std::string> unfit;
    std::function<int(const JointSettingBlock &)> field;
    int stored;
  };
  auto upper_tolerance = [](const JointSettingBlock &b) { return int(b.Upper_Tolerance_Limit_Torque); };
  auto angle = [](const JointSettingBlock &b) { return int(b.Angle_Set_Point); };
  auto attention = [](const JointSettingBlock &b) { return int(b.Attention); };
  auto torque = [](const JointSettingBlock &b) { return int(b.Torque_Set_Point); };
  const Case cases[] = {
      {"199 %", [](JointSettingColumns &c) { c.tol_upper = 199; }, {}, upper_tolerance, 65208},
      {"250 %", [](JointSettingColumns &c) { c.tol_upper = 250; }, {"upper torque tolerance"}, upper_tolerance, 65535},
      {"-5 %", [](JointSettingColumns &c) { c.tol_lower = -5; }, {"lower torque tolerance"}, upper_tolerance, 0},
      {"3276.7°", [](JointSettingColumns &c) { c.angle = 3276.7; }, {}, angle, 32767},
      {"3300°", [](JointSettingColumns &c) { c.angle = 3300; }, {"angle"}, angle, 32767},
      {"-3300°", [](JointSettingColumns &c) { c.angle = -3300; }, {"angle"}, angle, -32768},
      {"attention 255", [](JointSettingColumns &c) { c.attention = 255; }, {}, attention, 255},
      {"attention 300", [](JointSettingColumns &c) { c.attention = 300; }, {"attention"}, attention, 255},
      // The stored reals are divided by the single-precision 0.001 the wrench values were scaled with.
      {"torque 2147483 N·m", [](JointSettingColumns &c) { c.torque = 2147483; }, {}, torque, 2147482898},
      {"torque 3000000 N·m", [](JointSettingColumns &c) { c.torque = 3e6; }, {"torque"}, torque, 2147483647},
      {"angle tolerance 250 %", [](JointSettingColumns &c) { c.tol_upper_angle = 250; }, {"upper angle tolerance"},
       [](const JointSettingBlock &b) { return int(b.Upper_Tolerance_Limit_Angle); }, 65535},
  };
  for (const Case &c : cases) {
    JointSettingColumns row;
    row.tolerance_fun = 1;
    row.torque = 25;
    c.set(row);
    JointSettingRecord r = joint_setting_from_columns(row);
    EXPECT_EQ(r.unfit_fields, c.unfit) << c.what;
    EXPECT_EQ(c.field(r.block), c.stored) << c.what;
  }
}

}  // namespace
