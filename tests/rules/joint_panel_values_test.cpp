// A fastener block as the fastener panel shows it and the block it takes back: units, rounding to
// the spins' digits, tolerances, the extension, the bits and bytes the panel keeps.

#include "rules/joint_panel_values.h"

#include "records/wrench_ranges.h"

#include "joint_block_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

double at_digits(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::round(value * scale) / scale;
}

// What the panel's fields hold after showing `b`, at the digits of its spins: torques one decimal
// (in·lb none), whole degrees, whole per cent, absolute torque tolerances one decimal.
JointPanelValues shown(const JointSettingBlock &b) {
  JointPanelValues v;
  const int unit = b.Unit();
  const int torque_digits = unit == 1 ? 0 : 1;
  v.method = b.Method_Byte & 0x0C;
  if ((b.Method_Byte & 3) < 2) v.mode = b.Method_Byte & 3;  // the combo offers Indicating and Peak-hold
  if (unit < 3) v.unit = unit;                              // and N·m, in·lb, ft·lb
  v.alert = b.Attention;
  v.preload = at_digits(shown_torque(b.Joining_Torque, unit), torque_digits);
  v.target_torque = at_digits(shown_torque(b.Torque_Set_Point, unit), torque_digits);
  v.target_angle = at_digits(b.Angle_Set_Point * 0.1, 0);
  v.torque_evaluation = evaluation_choice(b.Tolerance_Function_Torque());
  const auto torque = tolerance_from_device(b.Tolerance_Function_Torque(), b.Lower_Tolerance_Limit_Torque,
                                            b.Upper_Tolerance_Limit_Torque, float(v.target_torque));
  const int tolerance_digits = v.torque_evaluation.absolute ? 1 : 0;
  v.torque_lower = at_digits(torque.first, tolerance_digits);
  v.torque_upper = at_digits(torque.second, tolerance_digits);
  v.angle_evaluation = evaluation_choice(b.Tolerance_Function_Angle());
  const auto angle = tolerance_from_device(b.Tolerance_Function_Angle(), b.Lower_Tolerance_Limit_Angle,
                                           b.Upper_Tolerance_Limit_Angle, float(v.target_angle));
  v.angle_lower = at_digits(angle.first, 0);
  v.angle_upper = at_digits(angle.second, 0);
  const ExtensionChoice extension = extension_choice(b.Extension);
  v.other_extension = !extension.fixed_mm;
  v.other_extension_mm = at_digits(extension.other_mm, 1);
  v.fixed_extension_mm = extension.fixed_mm.value_or(0.0f);
  return v;
}

TEST(JointPanelValues, ShownAndTakenBack) {
  struct Case {
    const char *what;
    Fields in, out;
  } cases[] = {
      {"percent 20 is 6554, fixed 19.5 mm, bits 3-7 of byte 13 kept",
       {0x10, 0xF8, 0, 12300, 0, 6554, 6554, 0, 0, 195}, {0x10, 0xF8, 0, 12300, 0, 6554, 6554, 0, 0, 195}},
      {"target 12345 shows 12.3 and comes back 12300",
       {0x10, 0x00, 0, 12345, 0, 6554, 6554, 0, 0, 385}, {0x10, 0x00, 0, 12300, 0, 6554, 6554, 0, 0, 385}},
      {"100 in·lb is 11298, Peak-hold, per cent 10 and 5",
       {0x11, 0x01, 0, 11298, 0, 3277, 1638, 0, 0, 195}, {0x11, 0x01, 0, 11298, 0, 3277, 1638, 0, 0, 195}},
      {"absolute 2.0 of 10.0 N·m is 6554",
       {0x20, 0x00, 0, 10000, 0, 6554, 6554, 0, 0, 195}, {0x20, 0x00, 0, 10000, 0, 6554, 6554, 0, 0, 195}},
      {"Angle from a 5 N·m preload, 3° of 30° absolute, extension 1.9 mm of its own",
       {0x84, 0x00, 5000, 0, 300, 0, 0, 3277, 3277, 19}, {0x84, 0x00, 5000, 0, 300, 0, 0, 3277, 3277, 19}},
      {"ft·lb, Torque(+Angle), angle per cent",
       {0x58, 0x02, 2983, 20337, 450, 3277, 3277, 6554, 3277, 195},
       {0x58, 0x02, 2983, 20337, 450, 3277, 3277, 6554, 3277, 195}},
      {"Click in ft·oz keeps mode and unit, torques in ft·oz",
       {0x12, 0x03, 0, 847, 0, 6554, 6554, 0, 0, 195}, {0x12, 0x03, 0, 847, 0, 6554, 6554, 0, 0, 195}},
      {"mode 'not set' kept", {0x0B, 0x00, 2000, 10000, 900, 0, 0, 0, 0, 195},
       {0x0B, 0x00, 2000, 10000, 900, 0, 0, 0, 0, 195}},
      {"tolerance function 3 comes back as 1", {0xF0, 0x00, 0, 10000, 0, 6554, 3277, 6554, 3277, 195},
       {0x50, 0x00, 0, 10000, 0, 6554, 3277, 6554, 3277, 195}},
      {"target 0 with absolute tolerances gives words 0", {0x20, 0x00, 0, 0, 0, 6554, 6554, 0, 0, 195},
       {0x20, 0x00, 0, 0, 0, 0, 0, 0, 0, 195}},
      {"evaluation off stores both words 0", {0x00, 0x00, 0, 10000, 0, 6554, 6554, 100, 100, 195},
       {0x00, 0x00, 0, 10000, 0, 0, 0, 0, 0, 195}},
  };
  for (const Case &c : cases) {
    JointSettingRecord held;
    held.block = block(c.in);
    held.name = "M8 cover";
    held.id = 4711;
    const JointSettingRecord back = joint_from_panel_values(held, shown(held.block));
    EXPECT_EQ(back.block.to_bytes(), block(c.out).to_bytes()) << c.what;
    EXPECT_TRUE(back.unfit_fields.empty()) << c.what;
    EXPECT_EQ(back.name, "M8 cover") << c.what;
    EXPECT_EQ(back.id, 4711) << c.what;
  }
}

TEST(JointPanelValues, UnitsAndTheExtensionMatch) {
  EXPECT_DOUBLE_EQ(shown_torque(12345, 0), 12.345);
  EXPECT_EQ(field_value<int32_t>(stored_torque(12.3, 0)).value, 12300);
  EXPECT_EQ(field_value<int32_t>(stored_torque(100, 1)).value, 11298);
  EXPECT_EQ(field_value<int32_t>(stored_torque(10.0, 3)).value, 847);
  EXPECT_EQ(field_value<int32_t>(stored_torque(-0.0005, 0)).value, -1) << "halves away from zero";

  ExtensionChoice fixed = extension_choice(195);
  ASSERT_TRUE(fixed.fixed_mm);
  EXPECT_EQ(extension_texts().at(*fixed.fixed_mm), "19,5");
  EXPECT_EQ(*extension_choice(385).fixed_mm, 38.5f);
  ExtensionChoice own = extension_choice(19);
  EXPECT_FALSE(own.fixed_mm);
  EXPECT_DOUBLE_EQ(own.other_mm, 1.9);
  EXPECT_FALSE(extension_choice(0).fixed_mm);

  EXPECT_EQ(tolerance_function_of(evaluation_choice(3)), 1);
  EXPECT_EQ(tolerance_function_of(evaluation_choice(2)), 2);
  EXPECT_EQ(tolerance_function_of({false, true}), 0) << "off whatever the mode";
}

// A value the field cannot hold is named and held at the nearest value it can; nothing wraps.
TEST(JointPanelValues, ValuesBeyondTheirFieldAreNamed) {
  JointSettingRecord held;
  held.unfit_fields = {"stale"};
  JointPanelValues v;
  v.unit = 0;
  v.target_torque = 10;
  v.torque_evaluation = {true, false};
  v.torque_lower = 10;
  v.torque_upper = 250;  // 81920 in a 16-bit word
  v.other_extension = true;
  v.other_extension_mm = 7000;  // 70000 in a 16-bit word
  v.alert = 80;
  const JointSettingRecord back = joint_from_panel_values(held, v);
  EXPECT_EQ(back.unfit_fields, (std::vector<std::string>{"upper torque tolerance", "extension"}));
  EXPECT_EQ(back.block.Upper_Tolerance_Limit_Torque, 65535);
  EXPECT_EQ(back.block.Lower_Tolerance_Limit_Torque, 3277);
  EXPECT_EQ(back.block.Extension, 65535);
}

// A value that is no finite number, or one so far out that rounding it first would give an ordinary
// number (lround of 1e300 or of an infinity), is named like any other beyond its field.
TEST(JointPanelValues, ValuesThatAreNoFiniteNumberOrFarBeyondAreNamed) {
  struct Field {
    double JointPanelValues::*value;
    std::vector<std::string> unfit;
  };
  const Field fields[] = {
      {&JointPanelValues::target_angle, {"angle"}},
      {&JointPanelValues::preload, {"joining torque"}},
      {&JointPanelValues::target_torque, {"torque"}},
      {&JointPanelValues::torque_lower, {"lower torque tolerance"}},
      {&JointPanelValues::torque_upper, {"upper torque tolerance"}},
      {&JointPanelValues::angle_lower, {"lower angle tolerance"}},
      {&JointPanelValues::angle_upper, {"upper angle tolerance"}},
      {&JointPanelValues::other_extension_mm, {"extension"}},
      {&JointPanelValues::alert, {"attention"}},
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Field &f : fields)
    for (double odd : {std::nan(""), -inf, -1e300, 1e300, inf}) {
      JointPanelValues v;
      v.unit = 0;
      v.target_torque = 10;
      v.target_angle = 30;
      v.torque_evaluation = v.angle_evaluation = {true, false};
      v.other_extension = true;
      v.*f.value = odd;
      const JointSettingRecord back = joint_from_panel_values(JointSettingRecord(), v);
      EXPECT_EQ(back.unfit_fields, f.unfit) << f.unfit.front() << " " << odd;
    }
}

// A stored block whose values the spins round when shown: what the user did not touch comes back as
// held, a touched value (and what depends on it) as the panel shows it.
TEST(JointPanelValues, UntouchedFieldsKeepTheHeldBits) {
  JointSettingRecord held;
  held.name = "M8-Mutter \u00e4";
  // Method 4, mode 1, torque per cent, angle absolute; N·m with a carried bit; a lower torque
  // tolerance of 12.5 %.
  held.block = block({0x04 | 1 | (1 << 4) | (2 << 6), 0x08, 5004, 25012, 305, 4100, 4096, 2000, 1000, 197});
  const JointSettingBlock &h = held.block;
  // What the panel's spins show of it: torques to one decimal, angles and per cents whole.
  // (method, mode, unit, alert, preload, target torque, target angle, torque and angle evaluation,
  // torque lower and upper, angle lower and upper, extension of its own and its length)
  const JointPanelValues shown{4, 1, 0, 80, 5.0, 25.0, 31, {true, false}, {true, true}, 12, 13, 1, 2, true, 19.7};

  using Block = JointSettingBlock;
  const auto torque_tolerances = [](Block &e, const Block &v) {
    e.set_Tolerance_Function_Torque(v.Tolerance_Function_Torque());
    e.Lower_Tolerance_Limit_Torque = v.Lower_Tolerance_Limit_Torque;
    e.Upper_Tolerance_Limit_Torque = v.Upper_Tolerance_Limit_Torque;
  };
  const auto angle_tolerances = [](Block &e, const Block &v) {
    e.set_Tolerance_Function_Angle(v.Tolerance_Function_Angle());
    e.Lower_Tolerance_Limit_Angle = v.Lower_Tolerance_Limit_Angle;
    e.Upper_Tolerance_Limit_Angle = v.Upper_Tolerance_Limit_Angle;
  };
  const auto target_torque = [](Block &e, const Block &v) { e.Torque_Set_Point = v.Torque_Set_Point; };
  const auto preload = [](Block &e, const Block &v) { e.Joining_Torque = v.Joining_Torque; };
  const auto target_angle = [](Block &e, const Block &v) { e.Angle_Set_Point = v.Angle_Set_Point; };
  const struct {
    const char *what;
    std::function<void(JointPanelValues &)> touch;
    // The fields that come from the values; every other field stays as held.
    std::vector<std::function<void(Block &, const Block &)>> from_values;
  } cases[] = {
      {"nothing", [](JointPanelValues &) {}, {}},
      {"the alert", [](JointPanelValues &v) { v.alert = 81; }, {[](Block &e, const Block &v) { e.Attention = v.Attention; }}},
      {"the target torque under per-cent tolerances", [](JointPanelValues &v) { v.target_torque = 30; },
       {target_torque}},
      {"a torque tolerance", [](JointPanelValues &v) { v.torque_lower = 15; }, {torque_tolerances}},
      {"the torque evaluation off", [](JointPanelValues &v) { v.torque_evaluation.on = false; }, {torque_tolerances}},
      {"the target angle under absolute tolerances", [](JointPanelValues &v) { v.target_angle = 40; },
       {target_angle, angle_tolerances}},
      {"the preload", [](JointPanelValues &v) { v.preload = 6; }, {preload}},
      {"the unit", [](JointPanelValues &v) { v.unit = 1; },
       {[](Block &e, const Block &v) { e.set_Unit(v.Unit()); }, target_torque, preload}},
      {"the mode", [](JointPanelValues &v) { v.mode = 2; },
       {[](Block &e, const Block &v) { e.set_Measuring_method(v.Measuring_method()); }}},
      {"the extension", [](JointPanelValues &v) { v.other_extension_mm = 20; },
       {[](Block &e, const Block &v) { e.Extension = v.Extension; }}},
  };
  for (const auto &c : cases) {
    JointPanelValues values = shown;
    c.touch(values);
    const JointSettingRecord plain = joint_from_panel_values(held, values);
    Block expected = h;
    for (const auto &field : c.from_values) field(expected, plain.block);
    const JointSettingRecord back = joint_from_panel_values(held, shown, values);
    EXPECT_EQ(back.block.to_bytes(), expected.to_bytes()) << c.what;
    EXPECT_EQ(back.name, held.name) << c.what;
    EXPECT_TRUE(back.unfit_fields.empty()) << c.what;
  }
  // Without the rule the untouched tolerance would come back as 12 %.
  EXPECT_EQ(joint_from_panel_values(held, shown).block.Lower_Tolerance_Limit_Torque, 3932);
}

TEST(JointPanelValues, NameRuleFiltersAndCutsToTwentyWhatIsTyped) {
  const std::string stored = "Flange bolt M12 x 40 long thread";  // 32 characters, as read from a wrench
  const struct {
    const char *what;
    std::string before, after, kept;
  } cases[] = {
      {"typed into an empty entry", "", "M8 / cover & lid", "M8  cover  lid"},
      {"typed beyond twenty", "", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
      {"typed letters of other scripts", "", "Größe_(1).5", "Gre_(1).5"},
      {"nothing", "", "", ""},
      {"a letter typed after a stored name", "M8-Mutter \u00e4", "M8-Mutter \u00e4x", "M8-Mutter \u00e4x"},
      {"a refused letter typed inside", "M8-Mutter \u00e4", "M8-Mu/tter \u00e4", "M8-Mutter \u00e4"},
      {"a character removed", "M8-Mutter \u00e4", "M8-Mutter ", "M8-Mutter "},
      {"an umlaut replaced by another", "a\u00e4b", "a\u00f6b", "ab"},
      {"typed into a name past twenty", stored, stored + "x", stored},
      {"a name past twenty shortened", stored, "Flange bolt M12 x 40", "Flange bolt M12 x 40"},
      {"typed up to twenty", "abcdefghijklmnopqr", "abcdefghijklmnopqr1234", "abcdefghijklmnopqr12"},
      {"pasted over a selection", "M8 (COPY)", "M8 ~ 10", "M8  10"},
  };
  for (const auto &c : cases) EXPECT_EQ(panel_name_text(c.before, c.after), c.kept) << c.what;
}

}  // namespace
