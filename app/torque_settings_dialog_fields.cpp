// The fastener panel's fields as its rules set them: which fields are editable, the defaults, and the
// ranges, decimals and limit texts that follow the unit, the method, the wrench and the tolerance
// modes. The rules themselves live in rules/ (panel_ranges, panel_defaults, tolerance_bounds,
// limit_labels) and are tested without a display; these handlers read the widgets, ask them and
// write the widgets back.

#include "app/torque_settings_dialog.h"

#include "Misc/program_output.h"
#include "app/torque_settings_rows.h"
#include "rules/limit_labels.h"
#include "rules/panel_defaults.h"
#include "rules/tolerance_bounds.h"
#include "widgets/ComboValueMap.h"
#include "widgets/toolkit_text.h"


namespace {
using IntRows = ComboValueMap<int>;
using LengthRows = ComboValueMap<float>;
}  // namespace

// ---- what the rules read ----

int torque_settings_dialog::shown_unit() const {
  // get_active_row_number is negative while no row is active. The key lookup would then have no
  // row to read, so the held block's Unit() answers instead.
  if (unit_combo->get_active_row_number() < 0) return joint.block.Unit();
  return IntRows::get_active_key(*unit_combo, panel_rows::units());
}

int torque_settings_dialog::shown_method() const {
  return IntRows::get_active_key(*method_combo, panel_rows::methods());
}

// range_code_of_type falls back to its argument times 1000. With no type chosen, low_code is 1000
// and high_code is 40000. With a type chosen, both are that type's code.
RangeSource torque_settings_dialog::range_source() const {
  RangeSource s;
  s.wrench = wrench();
  s.low_code = range_code_of_type(1);
  s.high_code = range_code_of_type(40);
  s.unit = shown_unit();
  return s;
}

// ---- sensitivity ----

void torque_settings_dialog::set_field_sensitive(Gtk::Widget *field, bool on) { field->set_sensitive(on && !locked); }

// In single mode every switch stays insensitive whatever the rule says. In switch mode it still
// needs the rule's consent and an unlocked panel.
void torque_settings_dialog::set_switch_sensitive(Gtk::Widget *button, bool on) {
  set_field_sensitive(button, switch_mode && on);
}

// The evaluation switch, the yes/no radios and the tolerance fields all take the same `on`. A
// later on_*_evaluation_toggled can narrow the tolerance fields again to follow the yes radio.
void torque_settings_dialog::set_evaluation_sensitive(const EvaluationWidgets &w, Gtk::CheckButton *evaluation_switch,
                                                      bool on) {
  set_switch_sensitive(evaluation_switch, on);
  for (Gtk::Widget *field : {static_cast<Gtk::Widget *>(w.upper), static_cast<Gtk::Widget *>(w.lower),
                             static_cast<Gtk::Widget *>(w.no), static_cast<Gtk::Widget *>(w.yes)})
    set_field_sensitive(field, on);
  set_tolerance_sensitive(w, on);
}

void torque_settings_dialog::set_tolerance_sensitive(const EvaluationWidgets &w, bool on) {
  for (Gtk::Widget *field : {static_cast<Gtk::Widget *>(w.absolute), static_cast<Gtk::Widget *>(w.percent),
                             static_cast<Gtk::Widget *>(w.upper), static_cast<Gtk::Widget *>(w.lower)})
    set_field_sensitive(field, on);
}

void torque_settings_dialog::set_torque_evaluation_sensitive(bool on) {
  set_evaluation_sensitive(torque_evaluation(), torque_evaluation_switch, on);
}

void torque_settings_dialog::set_angle_evaluation_sensitive(bool on) {
  set_evaluation_sensitive(angle_evaluation(), angle_evaluation_switch, on);
}

void torque_settings_dialog::set_angle_target_sensitive(bool on) {
  set_switch_sensitive(preload_switch, on);
  set_switch_sensitive(target_angle_switch, on);
  set_field_sensitive(preload_spin, on);
  set_field_sensitive(target_angle_spin, on);
}

void torque_settings_dialog::set_torque_tolerance_sensitive(bool on) {
  set_tolerance_sensitive(torque_evaluation(), on);
}

void torque_settings_dialog::set_angle_tolerance_sensitive(bool on) { set_tolerance_sensitive(angle_evaluation(), on); }

// The angle target group also covers the preload switch and spin, so a method that forbids the
// angle target freezes preload too.
void torque_settings_dialog::apply_method_sensitivity(int method) {
  const MethodSettings m = method_settings(method);
  set_angle_evaluation_sensitive(m.angle_evaluation_editable);
  set_torque_evaluation_sensitive(m.torque_evaluation_editable);
  set_angle_target_sensitive(m.angle_target_editable);
  set_field_sensitive(target_torque_spin, m.target_torque_editable);
  set_switch_sensitive(target_torque_switch, m.target_torque_editable);
}

void torque_settings_dialog::set_locked(bool lock) {
  // Set before any sensitivity call, because set_field_sensitive reads it. Passing true below then
  // yields all insensitive when locked and all sensitive when unlocked.
  locked = lock;
  // Every field but the name, as the fastener dialog's lock leaves it; unlocked they follow the rules.
  for (Gtk::Widget *field : {static_cast<Gtk::Widget *>(method_combo), static_cast<Gtk::Widget *>(mode_combo),
                             static_cast<Gtk::Widget *>(unit_combo), static_cast<Gtk::Widget *>(extension_box),
                             static_cast<Gtk::Widget *>(alert_spin), static_cast<Gtk::Widget *>(other_extension_check)})
    set_field_sensitive(field, true);
  // The wrench type can be chosen only in single mode and only with no wrench connected. Otherwise
  // the connected wrench's type stands.
  set_field_sensitive(wrench_type_combo, !switch_mode && !wrench().connected);
  for (PresetSwitch s : switches_from_mask_order) set_switch_sensitive(switch_widgets(s).button, true);
  // Re-applying the method, evaluation and extension rules after the blanket true keeps unlocking
  // from leaving fields editable that the rules forbid.
  apply_method_sensitivity(shown_method());
  on_torque_evaluation_toggled();
  on_angle_evaluation_toggled();
  on_other_extension_toggled();
}

// Also called from set_locked, so the torque tolerance fields end up following the yes radio after
// any lock change.
void torque_settings_dialog::on_torque_evaluation_toggled() {
  set_torque_tolerance_sensitive(torque_evaluation_yes_radio->get_active());
}

void torque_settings_dialog::on_angle_evaluation_toggled() {
  set_angle_tolerance_sensitive(angle_evaluation_yes_radio->get_active());
}

// The free extension spin and the extension combo exclude each other. Exactly one of them is
// editable while unlocked.
void torque_settings_dialog::on_other_extension_toggled() {
  const bool other = other_extension_check->get_active();
  set_field_sensitive(other_extension_spin, other);
  set_field_sensitive(extension_combo, !other);
}

// ---- defaults ----

void torque_settings_dialog::reset(bool connected) {
  // Dropping it makes get_joint read every field, since nothing shown by show_joint_with_name
  // survives a reset.
  shown_values.reset();
  // Each change runs its widget's handlers at once.
  IntRows::set_active_key(*method_combo, panel_rows::methods(), 0);
  IntRows::set_active_key(*unit_combo, panel_rows::units(), 0);
  IntRows::set_active_key(*wrench_type_combo, panel_rows::wrench_types(), -1);
  // The range is widened before the value is set, so 0 is not clamped by a lower bound an earlier
  // method left.
  target_angle_spin->set_range(0, 999);
  target_angle_spin->set_value(0);
  // The torque evaluation starts on and the angle evaluation off, both with 20 as upper and lower
  // tolerance.
  show_evaluation(torque_evaluation(), {true, false}, 20, 20, &torque_settings_dialog::update_tolerance_ranges);
  show_evaluation(angle_evaluation(), {false, false}, 20, 20, &torque_settings_dialog::update_angle_ranges);
  IntRows::set_active_key(*mode_combo, panel_rows::modes(), 0);
  other_extension_spin->set_range(0, 500);
  other_extension_spin->set_value(19.5);
  other_extension_check->set_active(false);
  LengthRows::set_active_key(*extension_combo, panel_rows::extensions(), 19.5f);
  alert_spin->set_value(80);
  // Every bit set puts every group's switch on.
  set_switches(0xFFFF);

  RangeSource source = range_source();
  // The caller's flag overrides what wrench() reported. reset(false) therefore bounds by the
  // widest range even while a wrench is connected.
  source.wrench.connected = connected;
  const int method = shown_method();
  const TorqueSpinLimits limits = reset_limits(source, method);
  set_target_torque_range(limits.target_lower, limits.target_upper);
  set_preload_range(limits.preload_lower, limits.preload_upper);
  // The default target only once its range is in place: in the range the unit rule left for the
  // unit shown before (40 to 400 N·m after an in·lb fastener) 1 N·m would become 40.
  target_torque_spin->set_value(range_code_of_type(1) / 1000.0);
  if (connected) {
    // With a wrench, preload starts at the lower end of the range in use. Without one it starts at
    // 0.
    preload_spin->set_value(range_in_use(source).first);
    program_line(repeat_stream::output) << "RANGE SET";
    program_line(repeat_stream::output, "CLEAR joiningtorque range:")
        << "CLEAR joiningtorque range:" << limits.target_lower << "," << limits.target_upper;
  } else {
    preload_spin->set_value(0);
    program_line(repeat_stream::output) << "NOTCONNECTED: RANGE NOT SET";
  }
  // The labels are rewritten last, once target, tolerances and unit hold their default values.
  update_torque_labels();
  update_angle_labels();
}

void torque_settings_dialog::reset_from_wrench() {
  const WrenchState w = wrench();
  // The live connection decides the bounds here, unlike a plain reset(false).
  reset(w.connected);
  torque_evaluation_no_radio->set_active(true);
  const FactoryPreset preset = factory_preset(w.nominal_torque);
  target_torque_spin->set_value(preset.target_torque);
  preload_spin->set_value(0);
  // update() makes each spin re-read its text against its range and digits, so the values set
  // above are what later reads return.
  for (Gtk::SpinButton *spin : {preload_spin, target_angle_spin, target_torque_spin}) spin->update();
  // Without a factory extension, the 19.5 set by reset stays. With one, both the spin and the
  // combo show it, so whichever the check box leaves editable agrees.
  if (preset.extension_mm) {
    other_extension_spin->set_value(*preset.extension_mm);
    LengthRows::set_active_key(*extension_combo, panel_rows::extensions(), *preset.extension_mm);
  }
}

// ---- units, methods and measuring ranges ----

void torque_settings_dialog::on_unit_changed() {
  // The values are not converted: 20 N·m stays 20, now read in the new unit.
  const RangeSource source = range_source();
  const int method = shown_method();
  const std::pair<float, float> range = range_in_use(source);
  // The limits come from the new unit and the current method, and the spins take them before their
  // decimals change.
  const TorqueSpinLimits limits = unit_rule_limits(source, method);
  program_line(repeat_stream::output, "conn - size,unit,range (min_MA):")
      << "conn - size,unit,range (min_MA):" << int(source.wrench.connected) << " - " << range_code_in_use(source) << ","
      << source.unit << "     " << range.first << "," << range.second << "(" << limits.target_lower << ")";
  set_target_torque_range(limits.target_lower, limits.target_upper);
  set_preload_range(limits.preload_lower, limits.preload_upper);
  program_line(repeat_stream::output, "UNIT CHANGED condition conn,method:")
      << "UNIT CHANGED condition conn,method:" << int(source.wrench.connected) << "," << method;
  program_line(repeat_stream::output, "UNIT CHANGED joiningtorque range:")
      << "UNIT CHANGED joiningtorque range:" << range.first << "," << range.second;
  // The target and the preload take the unit's decimals together, so both read alike in the new
  // unit.
  target_torque_spin->set_digits(torque_digits(source.unit));
  preload_spin->set_digits(torque_digits(source.unit));
  show_text(*torque_unit_label, unit_name(source.unit));
  // Re-running the tolerance mode handler recomputes the torque tolerance ranges against the range
  // the new unit gives.
  on_torque_tolerance_mode_toggled();
  update_torque_labels();
}

void torque_settings_dialog::on_method_changed() {
  const int method = shown_method();
  program_line(repeat_stream::output, "modeQ87:") << "modeQ87: " << method;
  const RangeSource source = range_source();
  const std::pair<float, float> range = range_in_use(source);
  // The ranges change before the radios and values below, so the values the method sets land
  // inside the new bounds.
  const TorqueSpinLimits limits = method_rule_limits(source, method);
  set_preload_range(limits.preload_lower, limits.preload_upper);
  program_line(repeat_stream::output, "MODE CHANGED joiningtorque range:")
      << "MODE CHANGED joiningtorque range:" << range.first << "," << range.second;
  set_target_torque_range(limits.target_lower, limits.target_upper);

  const MethodSettings m = method_settings(method);
  (m.angle_evaluation ? angle_evaluation_yes_radio : angle_evaluation_no_radio)->set_active(true);
  (m.torque_evaluation ? torque_evaluation_yes_radio : torque_evaluation_no_radio)->set_active(true);
  // Sensitivity comes after the radios, so the method's rule has the last word on the evaluation
  // groups.
  apply_method_sensitivity(method);
  if (m.preload_zero) preload_spin->set_value(0);
  // The range comes before the value, so the method's target angle is clamped only by the method's
  // own lower bound.
  target_angle_spin->set_range(m.target_angle_lower, 999);
  target_angle_spin->set_value(m.target_angle);
  if (m.angle_tolerances_zero) {
    angle_lower_spin->set_value(0);
    angle_upper_spin->set_value(0);
  }
  // The torque tolerance ranges depend on the target torque, and they are recomputed here only
  // when the method's rule asks for it.
  if (m.torque_tolerances_follow) update_tolerance_ranges();
}

// The operating mode bounds no other field.
void torque_settings_dialog::on_mode_changed() {}

void torque_settings_dialog::update_extension_range() {
  // wrench_type_of_range(-1) gives the connected wrench's type, or -1 with none.
  // other_extension_limit then decides the spin's upper bound from that.
  other_extension_spin->set_range(0, double(other_extension_limit(wrench_type_of_range(-1))));
}

void torque_settings_dialog::set_preload_range(float minimum, float maximum) {
  preload_spin->set_range(double(minimum), double(maximum));
}

void torque_settings_dialog::set_target_torque_range(float minimum, float maximum) {
  target_torque_spin->set_range(double(minimum), double(maximum));
}

// ---- tolerances ----

void torque_settings_dialog::on_torque_tolerance_mode_toggled() {
  // A new number of decimals is reported as a value change of each spin, which rewrites the labels.
  const bool absolute = torque_absolute_radio->get_active();
  // Absolute tolerances use one decimal, a 0.1 step and a page of 1. Percent tolerances use whole
  // numbers, a step of 1 and a page of 10.
  for (Gtk::SpinButton *spin : {torque_upper_spin, torque_lower_spin}) {
    spin->set_digits(absolute ? 1 : 0);
    spin->set_increments(absolute ? 0.1 : 1, absolute ? 1.0 : 10);
  }
  // The ranges follow, since the bounds differ between absolute and percent.
  update_tolerance_ranges();
}

void torque_settings_dialog::on_angle_tolerance_mode_toggled() {
  update_angle_ranges();
  // Angle tolerances are whole degrees in either mode, so only their ranges and labels change.
  angle_upper_spin->set_digits(0);
  angle_lower_spin->set_digits(0);
  update_angle_labels();
}

void torque_settings_dialog::update_tolerance_ranges() {
  // With the torque evaluation off, the bounds are computed for a target of 0 rather than the
  // spin's value.
  const float target = torque_evaluation_yes_radio->get_active() ? float(target_torque_spin->get_value()) : 0.0f;
  const std::pair<float, float> range = widest_range(range_source());
  // The first argument is true for absolute tolerances. owner != nullptr tells the rule whether
  // the panel is bound to a window.
  const ToleranceBounds bounds = torque_tolerance_bounds(!torque_percent_radio->get_active(), owner != nullptr, target,
                                                         range.first, range.second);
  program_labelled_lines(repeat_stream::output, bounds.trace);
  // Both tolerances start at 0. Only the upper bounds come from the rule.
  torque_upper_spin->set_range(0, bounds.upper);
  torque_lower_spin->set_range(0, bounds.lower);
}

void torque_settings_dialog::update_angle_ranges() {
  // The angle bounds take the mode, whether the angle is evaluated, and the current target angle.
  const ToleranceBounds bounds = angle_tolerance_bounds(!angle_percent_radio->get_active(),
                                                        angle_evaluation_yes_radio->get_active(),
                                                        float(target_angle_spin->get_value()));
  program_labelled_lines(repeat_stream::output, bounds.trace);
  angle_upper_spin->set_range(0, bounds.upper);
  angle_lower_spin->set_range(0, bounds.lower);
}

// The tolerance bounds take the target as input, so a new target rebounds them before the texts
// are rewritten.
void torque_settings_dialog::on_target_torque_changed() {
  update_tolerance_ranges();
  update_torque_labels();
}

void torque_settings_dialog::on_target_angle_changed() {
  update_angle_ranges();
  update_angle_labels();
}

// ---- limit labels ----

void torque_settings_dialog::update_torque_labels() {
  // The same limit_texts serves angles. Here it gets the torque spins, the unit's name and the
  // torque mode radio.
  const LimitTexts texts =
      limit_texts(target_torque_spin->get_value(), 2, unit_name(shown_unit()), torque_absolute_radio->get_active(),
                  torque_upper_spin->get_value(), torque_lower_spin->get_value());
  show_text(*torque_upper_limit_label, texts.upper_limit);
  show_text(*torque_lower_limit_label, texts.lower_limit);
  show_text(*torque_upper_value_label, texts.upper_value);
  show_text(*torque_lower_value_label, texts.lower_value);
}

void torque_settings_dialog::update_angle_labels() {
  const LimitTexts texts = limit_texts(target_angle_spin->get_value(), 1, "°", angle_absolute_radio->get_active(),
                                       angle_upper_spin->get_value(), angle_lower_spin->get_value());
  show_text(*angle_upper_limit_label, texts.upper_limit);
  show_text(*angle_lower_limit_label, texts.lower_limit);
  show_text(*angle_upper_value_label, texts.upper_value);
  show_text(*angle_lower_value_label, texts.lower_value);
}

// A tolerance change only rewrites the texts, because the tolerance ranges do not depend on the
// tolerance values.
void torque_settings_dialog::on_torque_lower_tolerance_changed() { update_torque_labels(); }
void torque_settings_dialog::on_torque_upper_tolerance_changed() { update_torque_labels(); }
void torque_settings_dialog::on_angle_upper_tolerance_changed() { update_angle_labels(); }
void torque_settings_dialog::on_angle_lower_tolerance_changed() { update_angle_labels(); }
