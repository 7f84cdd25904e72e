// The fastener panel's rules with its real widgets: the defaults, the ranges that follow the wrench,
// the unit, the method and the wrench type, the tolerance modes and limit labels, which fields are
// editable, and a stored fastener that comes back unchanged when nothing was edited: without a
// wrench, in a locked dialog, in ft·oz and for a wrench whose range the table lacks.
// Writes build/screenshots/panel_rules.png.

#include "panel_widgets.h"

#include "joint_block_fields.h"

#include <string>
#include <vector>

namespace {

class PanelRules : public PanelInWindow {
 protected:
  void bind(const WrenchState &wrench, bool switch_mode) {
    owner.state = wrench;
    panel->init(&owner, "", switch_mode);
  }

  // A stored fastener as a fastener dialog edits it: shown with its name, saved under the name typed.
  std::array<uint8_t, 28> edit_unchanged(const JointSettingBlock &in) {
    JointSettingRecord rec;
    rec.block = in;
    rec.name = "stored";
    // The record is held first and then shown; showing it is what fills the widgets and the name
    // entry, so the two calls keep this order.
    panel->set_joint(rec);
    panel->show_joint_with_name();
    // Pending toolkit work runs here, so any rule the show set off has acted on the widgets before
    // get_joint reads them.
    gui::settle();
    // get_joint keeps returning the held name until take_name copies the entry's text into the
    // record; here the entry shows "stored", so the name must come back as it was.
    panel->take_name();
    const JointSettingRecord back = panel->get_joint(nullptr);
    EXPECT_EQ(back.name, "stored");
    // An empty unfit_fields means the panel took every field as shown; passing nullptr leaves out
    // the switch mask.
    EXPECT_TRUE(back.unfit_fields.empty());
    return back.block.to_bytes();
  }

  // Every field of the panel but the name.
  std::vector<Gtk::Widget *> fields() const {
    // The locked-dialog test expects each of these widgets to be insensitive. The name entry is
    // left out because a locked panel still lets the name be edited.
    torque_settings_dialog &p = *panel;
    return {p.method_combo,         p.mode_combo,          p.unit_combo,
            p.wrench_type_combo,    p.target_torque_spin,  p.preload_spin,
            p.target_angle_spin,    p.alert_spin,          p.extension_combo,
            p.other_extension_check, p.other_extension_spin, p.torque_evaluation_no_radio,
            p.torque_evaluation_yes_radio, p.torque_absolute_radio, p.torque_percent_radio,
            p.torque_upper_spin,    p.torque_lower_spin,   p.angle_evaluation_no_radio,
            p.angle_evaluation_yes_radio, p.angle_absolute_radio, p.angle_percent_radio,
            p.angle_upper_spin,     p.angle_lower_spin,    p.method_switch,
            p.unit_switch,          p.preload_switch,      p.target_angle_switch,
            p.angle_evaluation_switch, p.target_torque_switch, p.torque_evaluation_switch,
            p.operating_mode_switch, p.extension_switch};
  }
};

// Checks the value and both adjustment bounds. EXPECT_FLOAT_EQ compares as floats within four
// units in the last place, so derived bounds such as 1.1 or 8.8 pass without exact binary
// equality.
void expect_spin(Gtk::SpinButton *spin, double value, double lower, double upper, const std::string &what) {
  EXPECT_FLOAT_EQ(spin->get_value(), value) << what;
  EXPECT_FLOAT_EQ(spin->get_adjustment()->get_lower(), lower) << what;
  EXPECT_FLOAT_EQ(spin->get_adjustment()->get_upper(), upper) << what;
}

// Like expect_spin, but for the bounds only, where the value is not the point.
void expect_range(Gtk::SpinButton *spin, double lower, double upper, const std::string &what) {
  EXPECT_FLOAT_EQ(spin->get_adjustment()->get_lower(), lower) << what;
  EXPECT_FLOAT_EQ(spin->get_adjustment()->get_upper(), upper) << what;
}

// Method rows: Torque, Angle, Torque(+Angle), Angle(+Torque). Unit rows: N·m, in·lb, ft·lb.
enum MethodRow { torque_row, angle_row, torque_angle_row, angle_torque_row };
// Row numbers handed to user::choose_item. They hold only while the combos list their rows in the
// order the comment above gives.
enum UnitRow { nm_row, inlb_row, ftlb_row };

TEST_F(PanelRules, ResetGivesTheDefaultsWithinTheRangeInUse) {
  // With no wrench and no type chosen, the target runs from 1 to 400 N·m, as the checks below
  // show.
  bind(WrenchState{}, false);
  // Whatever the panel showed before is gone.
  round_trip(block({0x98, 0x02, 3000, 8000, 450, 3277, 3277, 6554, 6554, 19, 60}));
  panel->reset(false);
  torque_settings_dialog &p = *panel;
  EXPECT_EQ(p.method_combo->get_active_text(), "Torque");
  EXPECT_EQ(p.unit_combo->get_active_text(), "N·m");
  EXPECT_EQ(p.wrench_type_combo->get_active_text(), "not selected");
  EXPECT_EQ(p.mode_combo->get_active_text(), "Indicating");
  expect_spin(p.target_torque_spin, 1.0, 1, 400, "target");
  expect_spin(p.preload_spin, 0, 0, 400, "preload");
  expect_spin(p.target_angle_spin, 0, 0, 999, "angle");
  EXPECT_TRUE(p.torque_evaluation_yes_radio->get_active());
  EXPECT_TRUE(p.torque_percent_radio->get_active());
  EXPECT_EQ(p.torque_lower_spin->get_value(), 20);
  EXPECT_EQ(p.torque_upper_spin->get_value(), 20);
  EXPECT_TRUE(p.angle_evaluation_no_radio->get_active());
  EXPECT_TRUE(p.angle_percent_radio->get_active());
  EXPECT_EQ(p.angle_lower_spin->get_value(), 20);
  EXPECT_EQ(p.angle_upper_spin->get_value(), 20);
  EXPECT_EQ(p.extension_combo->get_active_text(), "19,5");
  EXPECT_FALSE(p.other_extension_check->get_active());
  expect_spin(p.other_extension_spin, 19.5, 0, 500, "other extension");
  EXPECT_EQ(p.alert_spin->get_value(), 80);
  for (Gtk::CheckButton *s : {p.method_switch, p.unit_switch, p.preload_switch, p.target_angle_switch,
                              p.angle_evaluation_switch, p.target_torque_switch, p.torque_evaluation_switch,
                              p.operating_mode_switch, p.extension_switch})
    EXPECT_TRUE(s->get_active());
  // The labels are derived from the target and the percentages. With a 1.00 N·m target and a 20
  // per cent lower tolerance, the lower value reads 1.00 − 0.20 = 0.80 N·m; the angle label uses
  // the target angle of 0.
  EXPECT_EQ(p.torque_upper_limit_label->get_text(), "1.00 N·m +");
  EXPECT_EQ(p.torque_lower_value_label->get_text(), "% = 0.80 N·m");
  EXPECT_EQ(p.angle_upper_value_label->get_text(), "% = 0.0 °");

  // After a Torque fastener without evaluation the reset keeps the method, so no rule runs for it,
  // and the tolerance ranges were last derived for a target of 0.
  round_trip(block({0x00, 0x00, 0, 12000, 0, 0, 0, 0, 0, 195, 80}));
  panel->reset(false);
  EXPECT_EQ(p.torque_lower_spin->get_value(), 20);
  EXPECT_EQ(p.torque_upper_spin->get_value(), 20);

  // A connected 200 N·m wrench: the preload starts at the minimum although the method is Torque.
  bind(connected(20000, 200000), true);
  // connected takes its torques in thousandths of a newton metre: 20000 and 200000 show as a
  // target range of 20 to 200 N·m, and the preload is set to the 20 N·m minimum.
  panel->reset(true);
  expect_spin(p.target_torque_spin, 20, 20, 200, "target, 200 N·m wrench");
  expect_spin(p.preload_spin, 20, 0, 200, "preload, 200 N·m wrench");

  // A 1000 N·m wrench whose range the table lacks runs up to its nominal torque.
  bind(connected(100000, 1000000), true);
  panel->reset(true);
  // The lower bound is 0 here, not the 100 N·m the first argument would give, because the table
  // lacks this range.
  expect_range(p.target_torque_spin, 0, 1000, "target, 1000 N·m wrench");
  expect_range(p.preload_spin, 0, 1000, "preload, 1000 N·m wrench");
}

// For each wrench an other extension of 3 is typed first, so the checks show that
// reset_from_wrench overwrites it with the wrench's own extension and clears the preload and the
// torque evaluation.
TEST_F(PanelRules, ResetFromTheWrenchTakesItsFactoryPreset) {
  struct Case {
    WrenchState wrench;
    double target;
    const char *extension;
  } cases[] = {{connected(1500, 12500), 12, "19,5"}, {connected(20000, 200000), 200, "38,5"}};
  for (const Case &c : cases) {
    bind(c.wrench, true);
    click(panel->other_extension_check);
    user::enter(*panel->other_extension_spin, "3");
    panel->reset_from_wrench();
    torque_settings_dialog &p = *panel;
    // A maximum of 12500 yields a target of 12, not 12.5; a maximum of 200000 yields 200.
    EXPECT_EQ(p.target_torque_spin->get_value(), c.target);
    EXPECT_EQ(p.preload_spin->get_value(), 0);
    EXPECT_TRUE(p.torque_evaluation_no_radio->get_active());
    EXPECT_EQ(p.extension_combo->get_active_text(), c.extension);
    // The combo shows the extension with a decimal comma while the spin shows a point, so the
    // expected spin text is mapped from the combo text.
    EXPECT_EQ(p.other_extension_spin->get_text(), c.extension == std::string("19,5") ? "19.5" : "38.5");
  }
}

TEST_F(PanelRules, AConnectedWrenchBoundsTheTargetAndPreloadInTheUnit) {
  bind(connected(1500, 15000), true);
  panel->reset(true);
  torque_settings_dialog &p = *panel;
  expect_range(p.target_torque_spin, 1.5, 15, "target, N·m");
  expect_range(p.preload_spin, 0, 15, "preload, N·m");
  // One decimal in N·m; in in·lb both spins drop to whole numbers.
  EXPECT_EQ(p.target_torque_spin->get_digits(), 1u);
  EXPECT_EQ(p.preload_spin->get_digits(), 1u);

  user::enter(*p.target_torque_spin, "10");
  // The 1.5 to 15 N·m range becomes 13 to 130 in·lb. The typed 10 is kept as a number rather than
  // converted to 88.5 in·lb, and is then lifted to the new lower bound of 13.
  user::choose_item(*p.unit_combo, inlb_row);
  expect_spin(p.target_torque_spin, 13, 13, 130, "target, in·lb: not converted, moved into the range");
  expect_range(p.preload_spin, 0, 130, "preload, in·lb");
  EXPECT_EQ(p.target_torque_spin->get_digits(), 0u);
  EXPECT_EQ(p.preload_spin->get_digits(), 0u);
  EXPECT_EQ(p.torque_unit_label->get_text(), "in·lb");
  EXPECT_EQ(p.torque_upper_limit_label->get_text(), "13.00 in·lb +");

  user::choose_item(*p.unit_combo, nm_row);
  user::choose_item(*p.method_combo, torque_angle_row);
  // Under Torque(+Angle) the preload's lower bound becomes the wrench's 1.5 N·m minimum, where
  // under Torque it was 0.
  expect_range(p.preload_spin, 1.5, 15, "preload, Torque(+Angle)");
  EXPECT_TRUE(p.target_torque_spin->is_sensitive());

  user::choose_item(*p.method_combo, angle_row);
  // Under Angle the target torque is greyed and its lower bound drops to 0. The method change also
  // turns the torque evaluation off, turns the angle evaluation on and sets the target angle to 30
  // within 3 to 999.
  expect_range(p.target_torque_spin, 0, 15, "target, Angle");
  EXPECT_FALSE(p.target_torque_spin->is_sensitive());
  EXPECT_FALSE(p.target_torque_switch->is_sensitive());
  EXPECT_TRUE(p.torque_evaluation_no_radio->get_active());
  EXPECT_TRUE(p.angle_evaluation_yes_radio->get_active());
  expect_spin(p.target_angle_spin, 30, 3, 999, "angle, Angle");
  EXPECT_TRUE(p.preload_spin->is_sensitive());
  EXPECT_TRUE(p.angle_upper_spin->is_sensitive());

  // The return to Torque clears the typed 10 per cent upper angle tolerance to 0, along with the
  // preload and the target angle.
  user::enter(*p.angle_upper_spin, "10");
  user::choose_item(*p.method_combo, torque_row);
  EXPECT_EQ(p.preload_spin->get_value(), 0);
  expect_spin(p.target_angle_spin, 0, 0, 999, "angle, Torque");
  EXPECT_EQ(p.angle_upper_spin->get_value(), 0);
  EXPECT_TRUE(p.target_torque_switch->is_sensitive());
  EXPECT_FALSE(p.preload_spin->is_sensitive());
  EXPECT_FALSE(p.angle_evaluation_switch->is_sensitive());
}

TEST_F(PanelRules, WithoutAWrenchTheRangeFollowsTheTypeAndTheRule) {
  bind(WrenchState{}, false);
  panel->reset(false);
  torque_settings_dialog &p = *panel;
  // A method change there and back runs the method rule, which gives 1 to 400. A unit change there
  // and back runs the unit rule instead, which leaves 40 to 400.
  user::choose_item(*p.method_combo, angle_row);
  user::choose_item(*p.method_combo, torque_row);
  expect_range(p.target_torque_spin, 1, 400, "after a method change");
  user::choose_item(*p.unit_combo, inlb_row);
  user::choose_item(*p.unit_combo, nm_row);
  expect_range(p.target_torque_spin, 40, 400, "after a unit change: the largest wrench's minimum");

  user::choose_item(*p.unit_combo, ftlb_row);
  // Row 1 is the type 480913_15. In ft·lb both the method rule and the unit rule give 1.1 to 11,
  // passed as floats to match the float comparison in expect_range.
  user::choose_item(*p.wrench_type_combo, 1);  // 480913_15
  expect_range(p.target_torque_spin, 1.1f, 11, "type 10 in ft·lb, method rule");
  user::choose_item(*p.unit_combo, nm_row);
  user::choose_item(*p.unit_combo, ftlb_row);
  expect_range(p.target_torque_spin, 1.1f, 11, "type 10 in ft·lb, unit rule");

  user::choose_item(*p.method_combo, angle_row);
  // The 45° typed under Angle falls to 30 once another wrench type is chosen.
  user::enter(*p.target_angle_spin, "45");
  user::choose_item(*p.wrench_type_combo, 2);  // 480913_30
  EXPECT_EQ(p.target_angle_spin->get_value(), 30);
  // The other extension keeps its 0 to 500 range whatever type is chosen.
  expect_range(p.other_extension_spin, 0, 500, "the chosen type does not bound the extension");
}

TEST_F(PanelRules, ToleranceModesEvaluationsAndTheOtherExtension) {
  bind(connected(1500, 15000), true);
  panel->reset(true);
  torque_settings_dialog &p = *panel;
  // A 10 N·m target with a 10 per cent upper tolerance gives 10 + 1 = 11.00 N·m.
  user::enter(*p.target_torque_spin, "10");
  user::enter(*p.torque_upper_spin, "10");
  EXPECT_EQ(p.torque_upper_value_label->get_text(), "% = 11.00 N·m");

  // In absolute mode the spins show one decimal, with steps of 0.1 and 1. The 10, now read as N·m,
  // exceeds the new upper bound and is cut to 8.0, giving 10 + 8 = 18.00 N·m.
  click(p.torque_absolute_radio);
  EXPECT_EQ(p.torque_upper_spin->get_digits(), 1u);
  EXPECT_DOUBLE_EQ(p.torque_upper_spin->get_adjustment()->get_step_increment(), 0.1);
  EXPECT_DOUBLE_EQ(p.torque_lower_spin->get_adjustment()->get_page_increment(), 1.0);
  expect_spin(p.torque_upper_spin, 8.0, 0, 8.0, "10 read as N·m, moved to the bound");
  expect_range(p.torque_lower_spin, 0, 8.8, "lower bound");
  EXPECT_EQ(p.torque_upper_value_label->get_text(), "N·m = 18.00 N·m");

  // Back in per cent, the 8.0 is kept as 8 per cent, so the upper value reads 10 × 1.08 = 10.80
  // N·m, and the steps become 1 and 10.
  click(p.torque_percent_radio);
  EXPECT_EQ(p.torque_upper_spin->get_digits(), 0u);
  EXPECT_DOUBLE_EQ(p.torque_upper_spin->get_adjustment()->get_step_increment(), 1);
  EXPECT_DOUBLE_EQ(p.torque_lower_spin->get_adjustment()->get_page_increment(), 10);
  EXPECT_EQ(p.torque_upper_value_label->get_text(), "% = 10.80 N·m");

  // Turning the evaluation off greys the mode radios and the tolerance spins but leaves the yes/no
  // pair editable, so the evaluation can be turned back on.
  click(p.torque_evaluation_no_radio);
  for (Gtk::Widget *w : std::vector<Gtk::Widget *>{p.torque_absolute_radio, p.torque_percent_radio,
                                                   p.torque_upper_spin, p.torque_lower_spin})
    EXPECT_FALSE(w->is_sensitive());
  EXPECT_TRUE(p.torque_evaluation_no_radio->is_sensitive());
  EXPECT_TRUE(p.torque_evaluation_yes_radio->is_sensitive());
  EXPECT_EQ(p.torque_upper_value_label->get_text(), "% = 10.80 N·m") << "the last texts stay";
  click(p.torque_evaluation_yes_radio);
  EXPECT_TRUE(p.torque_upper_spin->is_sensitive());

  // The method Torque leaves the angle group greyed; Torque(+Angle) opens it, its evaluation on.
  for (Gtk::Widget *w : std::vector<Gtk::Widget *>{p.angle_evaluation_yes_radio, p.angle_absolute_radio,
                                                   p.angle_upper_spin, p.target_angle_spin})
    EXPECT_FALSE(w->is_sensitive()) << w->get_name();
  // Choosing Torque(+Angle) turns the angle evaluation on without a click.
  user::choose_item(*p.method_combo, torque_angle_row);
  EXPECT_TRUE(p.angle_evaluation_yes_radio->get_active());
  click(p.angle_absolute_radio);
  // In absolute mode the upper angle tolerance is bounded by the target angle, 30° after the
  // method change, and it follows a typed 45°. In per cent the bound is 100.
  expect_range(p.angle_upper_spin, 0, 30, "absolute angle of 30°");
  user::enter(*p.target_angle_spin, "45");
  expect_range(p.angle_upper_spin, 0, 45, "absolute angle of a typed 45°");
  click(p.angle_percent_radio);
  expect_range(p.angle_lower_spin, 0, 100, "angle in per cent");
  click(p.angle_evaluation_no_radio);
  for (Gtk::Widget *w : std::vector<Gtk::Widget *>{p.angle_absolute_radio, p.angle_upper_spin, p.angle_lower_spin})
    EXPECT_FALSE(w->is_sensitive()) << w->get_name();
  click(p.angle_evaluation_yes_radio);
  EXPECT_TRUE(p.angle_upper_spin->is_sensitive());

  // The check switches between the free extension spin and the fixed combo; only one of the two is
  // editable at a time.
  click(p.other_extension_check);
  EXPECT_TRUE(p.other_extension_spin->is_sensitive());
  EXPECT_FALSE(p.extension_combo->is_sensitive());
  click(p.other_extension_check);
  EXPECT_FALSE(p.other_extension_spin->is_sensitive());
  EXPECT_TRUE(p.extension_combo->is_sensitive());

  // A unit change rewrites the labels although no value moves.
  user::choose_item(*p.unit_combo, ftlb_row);
  // The target stays at 10 and is only relabelled in ft·lb, not converted.
  EXPECT_EQ(p.torque_upper_limit_label->get_text(), "10.00 ft·lb +");

  // After rebinding in single mode, opening the torque evaluation makes its spins editable while
  // its switch stays greyed.
  bind(WrenchState{}, false);
  p.set_torque_evaluation_sensitive(true);
  EXPECT_TRUE(p.torque_upper_spin->is_sensitive());
  EXPECT_FALSE(p.torque_evaluation_switch->is_sensitive()) << "no switch is editable in single mode";
}

// A fastener with its torque evaluation on, shown after one without: the ranges derived while the
// evaluation was off (a target of 0, no lower tolerance) must not cut its tolerances.
TEST_F(PanelRules, ToleranceRangesFollowTheEvaluationOfTheShownFastener) {
  // The combos are filled before the reset, so the mode and method combos have rows to select when
  // the fasteners are shown.
  bind(connected(1500, 15000), true);
  panel->fill_mode_combos();
  panel->reset(true);
  const JointSettingBlock without = block({0x00, 0x00, 0, 12000, 0, 0, 0, 0, 0, 195, 80});
  const JointSettingBlock with = block({0x10, 0x00, 0, 10000, 0, 6554, 6554, 0, 0, 195, 80});
  EXPECT_EQ(round_trip(without), without.to_bytes());
  // This second round trip is the real check: it shows the fastener with evaluation right after
  // the one without.
  EXPECT_EQ(round_trip(with), with.to_bytes());
  const JointSettingBlock angle_without = block({0x04, 0x00, 2000, 5000, 300, 0, 0, 0, 0, 195, 80});
  const JointSettingBlock angle_with = block({0x84, 0x00, 2000, 5000, 300, 0, 0, 3277, 3277, 195, 80});
  EXPECT_EQ(round_trip(angle_without), angle_without.to_bytes());
  // The same order for the Angle method, with the angle tolerances in play.
  EXPECT_EQ(round_trip(angle_with), angle_with.to_bytes());
}

TEST_F(PanelRules, LimitLabelsOfAnInchPoundFastenerInTheAbsoluteMode) {
  // A connected wrench, but the single fastener dialog, which has a name entry.
  bind(connected(1500, 15000), false);
  panel->reset(true);
  torque_settings_dialog &p = *panel;
  user::type(*p.name_entry, "M6 cover (in-lb)");
  user::choose_item(*p.unit_combo, inlb_row);
  user::enter(*p.target_torque_spin, "100");
  click(p.torque_absolute_radio);
  // Absolute tolerances in in·lb: 100 + 20 = 120.00 and 100 − 15 = 85.00.
  user::enter(*p.torque_upper_spin, "20");
  user::enter(*p.torque_lower_spin, "15");
  user::choose_item(*p.method_combo, torque_angle_row);
  // Torque(+Angle) sets a target angle of 30°, so 5° up and 5° down give 35.0° and 25.0°.
  click(p.angle_absolute_radio);
  user::enter(*p.angle_upper_spin, "5");
  EXPECT_EQ(p.angle_upper_value_label->get_text(), "° = 35.0 °") << "before the lower limit is typed";
  user::enter(*p.angle_lower_spin, "5");
  EXPECT_EQ(p.torque_upper_limit_label->get_text(), "100.00 in·lb +");
  EXPECT_EQ(p.torque_lower_limit_label->get_text(), "100.00 in·lb -");
  EXPECT_EQ(p.torque_upper_value_label->get_text(), "in·lb = 120.00 in·lb");
  EXPECT_EQ(p.torque_lower_value_label->get_text(), "in·lb = 85.00 in·lb");
  EXPECT_EQ(p.torque_unit_label->get_text(), "in·lb");
  expect_range(p.torque_upper_spin, 0, 56.0, "upper bound");
  expect_range(p.torque_lower_spin, 0, 89.6, "lower bound");
  EXPECT_EQ(p.angle_upper_limit_label->get_text(), "30.0 ° +");
  EXPECT_EQ(p.angle_upper_value_label->get_text(), "° = 35.0 °");
  EXPECT_EQ(p.angle_lower_value_label->get_text(), "° = 25.0 °");
  // The window shrinks to its natural size before the screenshot is taken.
  window->resize(1, 1);
  gui::settle();
  EXPECT_FALSE(gui::screenshot("panel_rules", GTK_WIDGET(window->gobj())).empty());
}

// Opened without a wrench, a stored fastener comes back as it was: the rules alone would have raised
// the 100 in·lb target to 360 in·lb (40675) and the Angle fastener's preload to 40 N·m.
TEST_F(PanelRules, AFastenerOpenedWithoutAWrenchIsNotClamped) {
  bind(WrenchState{}, false);
  // Each block is reset before it is shown, so no earlier fastener leaves its ranges behind.
  const JointSettingBlock stored[] = {
      block({0x10, 0x01, 0, 11298, 0, 3277, 3277, 0, 0, 385, 90}),
      block({0x44, 0x00, 10000, 5000, 450, 0, 0, 3277, 3277, 19, 80}),
      block({0x58, 0x02, 2983, 3390, 600, 1638, 3277, 6554, 6554, 195, 75}),
  };
  for (const JointSettingBlock &b : stored) {
    panel->reset(false);
    // The failure message names the method byte as a number.
    EXPECT_EQ(edit_unchanged(b), b.to_bytes()) << int(b.Method_Byte);
  }
}

// A locked fastener dialog lets the user change the name only, whatever the rules do while the
// fastener is shown, and gives the fastener back unchanged.
TEST_F(PanelRules, ALockedPanelStaysLocked) {
  Gtk::Button save("save");
  bind(WrenchState{}, false);
  // The lock is set before the save button and the reset, and it must still hold after both and
  // after the fastener is shown.
  panel->set_locked(true);
  panel->set_save_button(&save);
  panel->reset(false);
  const JointSettingBlock stored = block({0x5C, 0x00, 5000, 20000, 900, 3277, 3277, 6554, 3277, 195, 80});
  EXPECT_EQ(edit_unchanged(stored), stored.to_bytes());
  for (Gtk::Widget *w : fields()) EXPECT_FALSE(w->is_sensitive()) << w->get_name();
  EXPECT_TRUE(panel->name_entry->is_sensitive());
  // Save stays enabled because the name "stored" is not empty.
  EXPECT_TRUE(save.is_sensitive());

  panel->set_locked(false);
  torque_settings_dialog &p = *panel;
  for (Gtk::Widget *w : std::vector<Gtk::Widget *>{p.method_combo, p.unit_combo, p.wrench_type_combo,
                                                   p.target_torque_spin, p.preload_spin, p.torque_upper_spin,
                                                   p.angle_absolute_radio, p.extension_combo, p.alert_spin})
    EXPECT_TRUE(w->is_sensitive()) << w->get_name();
  // After unlocking, the other extension spin stays greyed because its check is off, and the
  // switches stay greyed because the panel is in single mode.
  EXPECT_FALSE(p.other_extension_spin->is_sensitive());
  EXPECT_FALSE(p.method_switch->is_sensitive()) << "single mode";
}

// A ft·oz preset, which the unit combo cannot show: the rules work in ft·oz, the wrench's N·m range
// converted.
TEST_F(PanelRules, FootOuncesWhileTheUnitComboShowsNone) {
  bind(connected(1500, 15000), true);
  panel->fill_mode_combos();
  panel->reset(true);
  const JointSettingBlock click = block({0x12, 0x03, 0, 8474, 0, 6554, 6554, 0, 0, 195, 80});
  EXPECT_EQ(round_trip(click), click.to_bytes());
  torque_settings_dialog &p = *panel;
  // No unit row is selected for ft·oz, yet the unit label and the bounds use it. At 11.800994
  // ft·oz per N·m, the 1.5 to 15 N·m range becomes about 17.7 to 177.0 ft·oz.
  EXPECT_EQ(p.unit_combo->get_active_row_number(), -1);
  EXPECT_EQ(p.torque_unit_label->get_text(), "ft·oz");
  EXPECT_EQ(p.target_torque_spin->get_digits(), 1u);
  expect_range(p.target_torque_spin, 1.5 * 11.800994, 15 * 11.800994, "target in ft·oz");
  // The stored 8474 shows as 100.00 ft·oz, and the tolerance label is computed in ft·oz as well.
  EXPECT_EQ(p.torque_upper_limit_label->get_text(), "100.00 ft·oz +");
  EXPECT_EQ(p.torque_upper_value_label->get_text(), "% = 120.00 ft·oz");
}

}  // namespace
