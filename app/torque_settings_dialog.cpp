#include "app/torque_settings_dialog.h"

#include "Misc/program_output.h"
#include "app/torque_settings_rows.h"
#include "rules/blank_name.h"
#include "rules/edited_text.h"
#include "rules/joint_panel_values.h"
#include "rules/mode_texts.h"
#include "records/wrench_ranges.h"
#include "widgets/ComboValueMap.h"
#include "widgets/toolkit_text.h"

#include <gtkmm/stock.h>

#include <map>

namespace {
using IntRows = ComboValueMap<int>;
using LengthRows = ComboValueMap<float>;

template <class K> std::map<K, Glib::ustring> combo_rows(const std::map<K, std::string> &texts) {
  std::map<K, Glib::ustring> rows;
  for (const auto &entry : texts) rows.emplace(entry.first, entry.second);
  return rows;
}
}  // namespace

// The rows of the combos, shared by every panel. A combo stays valid only while its rows keep the
// keys it was filled with; the mode and method rows are refilled with the same keys.
namespace panel_rows {
// Refilled at every call with the same keys: its "not selected" is in the language of the moment.
const IntRows::Map &wrench_types() {
  static IntRows::Map rows;
  rows = combo_rows(::wrench_types());
  return rows;
}
const LengthRows::Map &extensions() {
  static const LengthRows::Map rows = combo_rows(extension_texts());
  return rows;
}
const IntRows::Map &units() {
  static const IntRows::Map rows = combo_rows(unit_texts());
  return rows;
}
IntRows::Map &modes() {
  static IntRows::Map rows;
  return rows;
}
IntRows::Map &methods() {
  static IntRows::Map rows;
  return rows;
}
}  // namespace panel_rows

torque_settings_dialog::torque_settings_dialog(glade_shared_data *shared) : torque_settings_dialog_glade(shared) {
  LengthRows::fill(*extension_combo, panel_rows::extensions());
  IntRows::fill(*unit_combo, panel_rows::units());
  IntRows::fill(*wrench_type_combo, panel_rows::wrench_types());
  IntRows::set_active_key(*wrench_type_combo, panel_rows::wrench_types(), -1);
  reset(false);
  name_changed_connection =
      name_entry->signal_changed().connect(sigc::mem_fun(*this, &torque_settings_dialog::on_name_edited), false);
  torque_mode_connection = torque_absolute_radio->signal_toggled().connect(
      sigc::mem_fun(*this, &torque_settings_dialog::on_torque_tolerance_mode_toggled));
  angle_mode_connection = angle_absolute_radio->signal_toggled().connect(
      sigc::mem_fun(*this, &torque_settings_dialog::on_angle_tolerance_mode_toggled));
  on_angle_tolerance_mode_toggled();
  on_torque_tolerance_mode_toggled();
}

torque_settings_dialog::~torque_settings_dialog() {
  // A panel handed to its window's care is deleted only after the toolkit has destroyed its
  // widgets; there is nothing left to take over then.
  if (switch_mode || gobject_disposed_) return;
  // Whatever was typed into the target last is taken over, as on leaving the field.
  target_torque_spin->grab_focus();
  target_torque_spin->update();
  on_target_torque_changed();
  name_changed_connection.disconnect();
  torque_mode_connection.disconnect();
  angle_mode_connection.disconnect();
}

void torque_settings_dialog::init(torque_settings_owner *owner_window, const std::string &, bool switches) {
  switch_mode = switches;
  owner = owner_window;
  fill_mode_combos();
  if (switch_mode) {
    name_entry->hide();
    name_label->hide();
    switches_toolbar->show();
    wrench_type_label->hide();
    wrench_type_combo->hide();
    set_field_sensitive(wrench_type_combo, false);
  } else {
    name_entry->show();
    name_label->show();
    switches_toolbar->hide();
    name_entry->grab_focus();
    wrench_type_label->show();
    wrench_type_combo->show();
    // A connected wrench tells its type itself.
    set_field_sensitive(wrench_type_combo, !wrench().connected);
  }
  for (PresetSwitch s : switches_from_mask_order) set_switch_sensitive(switch_widgets(s).button, true);
  save_button = nullptr;
}

void torque_settings_dialog::fill_mode_combos() {
  panel_rows::modes() = combo_rows(mode_texts());
  IntRows::fill(*mode_combo, panel_rows::modes());
  panel_rows::methods() = combo_rows(method_texts());
  IntRows::fill(*method_combo, panel_rows::methods());
  IntRows::set_active_key(*wrench_type_combo, panel_rows::wrench_types(), wrench_type_of_range(-1));
}

void torque_settings_dialog::set_save_button(Gtk::Widget *button) { save_button = button; }

void torque_settings_dialog::on_wrench_type_changed() { on_method_changed(); }

int torque_settings_dialog::range_code_of_type(int default_code) const {
  return ::range_code_of_type(IntRows::get_active_key(*wrench_type_combo, panel_rows::wrench_types()), default_code);
}

int torque_settings_dialog::wrench_type_of_range(int default_type) const {
  return ::wrench_type_of_range(wrench(), default_type);
}

WrenchState torque_settings_dialog::wrench() const { return owner ? owner->connected_wrench() : WrenchState{}; }

// ---- the held fastener setting ----

void torque_settings_dialog::set_joint(const JointSettingRecord &rec) { joint = rec; }

torque_settings_dialog::EvaluationWidgets torque_settings_dialog::torque_evaluation() const {
  return {torque_evaluation_yes_radio, torque_evaluation_no_radio, torque_absolute_radio, torque_percent_radio,
          torque_lower_spin,           torque_upper_spin,          target_torque_spin};
}

torque_settings_dialog::EvaluationWidgets torque_settings_dialog::angle_evaluation() const {
  return {angle_evaluation_yes_radio, angle_evaluation_no_radio, angle_absolute_radio, angle_percent_radio,
          angle_lower_spin,           angle_upper_spin,          target_angle_spin};
}

void torque_settings_dialog::show_evaluation(const EvaluationWidgets &w, const EvaluationChoice &choice, double lower,
                                             double upper, void (torque_settings_dialog::*update_ranges)()) {
  (choice.on ? w.yes : w.no)->set_active(true);
  (choice.absolute ? w.absolute : w.percent)->set_active(true);
  // Ranges last derived while the evaluation was off (a target of 0) would cut the tolerances; the
  // evaluation radios alone derive nothing.
  (this->*update_ranges)();
  w.lower->set_value(lower);
  w.upper->set_value(upper);
}

void torque_settings_dialog::show_stored_evaluation(const EvaluationWidgets &w, int tolerance_function,
                                                    uint16_t lower, uint16_t upper,
                                                    void (torque_settings_dialog::*update_ranges)()) {
  const auto shown = tolerance_from_device(tolerance_function, lower, upper, float(w.target->get_value()));
  show_evaluation(w, evaluation_choice(tolerance_function), shown.first, shown.second, update_ranges);
}

void torque_settings_dialog::show_joint(uint16_t mask) {
  // Every value set below runs its widget's handlers at once, so ranges come before the values.
  const JointSettingBlock b = joint.block;
  shown_values.reset();
  change_mask = mask;
  set_switches(mask);
  update_tolerance_ranges();
  update_angle_ranges();
  update_extension_range();
  const int method = b.Method_Byte & 0x0C;
  const int unit = b.Unit();
  IntRows::set_active_key(*method_combo, panel_rows::methods(), method);
  IntRows::set_active_key(*unit_combo, panel_rows::units(), unit);

  const WrenchState connected = wrench();
  double preload = shown_torque(b.Joining_Torque, unit);
  if (switch_mode || connected.connected) {
    const std::pair<float, float> range = range_in_unit(connected.range_code, unit, connected.nominal_torque);
    set_preload_range(method != 0 ? range.first : 0.0f, range.second);
    set_target_torque_range(range.first, range.second);
    if (method == 0) preload = 0;  // the method Torque has no preload
    program_line(repeat_stream::output, "CONNECTED joiningtorque range:")
        << "CONNECTED joiningtorque range:" << range.first << "," << range.second;
  } else {
    // Without a wrench the rules above bounded the spins by one wrench's range, which would raise a
    // stored fastener to that wrench's minimum on the next save: widen to the span of all wrenches.
    RangeSource all_wrenches;
    all_wrenches.unit = unit;
    // A library fastener beyond every wrench keeps its own values until the user changes them.
    const TorqueSpinLimits limits = including_held_values(unconnected_limits(all_wrenches, method),
                                                          shown_torque(b.Torque_Set_Point, unit), preload);
    set_target_torque_range(limits.target_lower, limits.target_upper);
    set_preload_range(limits.preload_lower, limits.preload_upper);
  }
  preload_spin->set_value(preload);
  target_torque_spin->set_value(shown_torque(b.Torque_Set_Point, unit));
  program_line(repeat_stream::output, "set TARGET from internal_joint.Torque_Set_Point:")
      << "set TARGET from internal_joint.Torque_Set_Point:" << b.Torque_Set_Point << " conn ----   "
      << int(connected.connected) << "---" << connected.range_code << "," << unit;

  target_angle_spin->set_range(method != 0 ? 3 : 0, 999);
  target_angle_spin->set_value(b.Angle_Set_Point * 0.1);
  show_stored_evaluation(angle_evaluation(), b.Tolerance_Function_Angle(), b.Lower_Tolerance_Limit_Angle,
                         b.Upper_Tolerance_Limit_Angle, &torque_settings_dialog::update_angle_ranges);
  show_stored_evaluation(torque_evaluation(), b.Tolerance_Function_Torque(), b.Lower_Tolerance_Limit_Torque,
                         b.Upper_Tolerance_Limit_Torque, &torque_settings_dialog::update_tolerance_ranges);
  std::ostringstream shown;
  shown << "internal_joint.internal_joint.Torque_Set_Point    ....:" << b.Torque_Set_Point << "\n"
        << "internal_joint.Tolerance_Function_Torque    ....:" << b.Tolerance_Function_Torque() << "\n"
        << "internal_joint.Upper_Tolerance_Limit_Torque ....:" << b.Upper_Tolerance_Limit_Torque << "\n"
        << "internal_joint.Lower_Tolerance_Limit_Torque ....:" << b.Lower_Tolerance_Limit_Torque << "\n";
  program_labelled_lines(repeat_stream::output, shown.str());

  IntRows::set_active_key(*mode_combo, panel_rows::modes(), b.Method_Byte & 3);
  const ExtensionChoice extension = extension_choice(b.Extension);
  if (extension.fixed_mm) {
    LengthRows::set_active_key(*extension_combo, panel_rows::extensions(), *extension.fixed_mm);
    other_extension_check->set_active(false);
  } else {
    extension_combo->set_active(-1);
    other_extension_spin->set_value(extension.other_mm);
    other_extension_check->set_active(true);
  }
  alert_spin->set_value(b.Attention);
}

void torque_settings_dialog::show_joint_with_name() {
  put_name(shown_text(joint.name));
  name_entry->grab_focus();
  name_entry->set_position(-1);
  show_joint(0xFFFF);
  // A library fastener saved with fields left alone keeps what is stored; the direct preset is
  // written back as shown.
  shown_values = panel_values();
}

JointSettingRecord torque_settings_dialog::get_joint(uint16_t *mask) {
  PresetSwitchStates states{};
  for (std::size_t i = 0; i < preset_switch_count; ++i) states[i] = switch_widgets(PresetSwitch(i)).button->get_active();
  change_mask = change_mask_of(states);
  const JointPanelValues v = panel_values();
  joint = shown_values ? joint_from_panel_values(joint, *shown_values, v) : joint_from_panel_values(joint, v);
  program_line(repeat_stream::output, "TARGET read - internal_joint.Torque_Set_Point:")
      << "TARGET read - internal_joint.Torque_Set_Point:" << joint.block.Torque_Set_Point;
  if (mask) *mask = change_mask;
  return joint;
}

JointPanelValues torque_settings_dialog::panel_values() {
  JointPanelValues v;
  v.method = IntRows::get_active_key(*method_combo, panel_rows::methods());
  // A Click or "not set" mode, or an ft·oz unit, has no row: the held bits stay.
  if (mode_combo->get_active_row_number() >= 0) v.mode = IntRows::get_active_key(*mode_combo, panel_rows::modes());
  if (unit_combo->get_active_row_number() >= 0) v.unit = IntRows::get_active_key(*unit_combo, panel_rows::units());
  // What was typed and not yet confirmed counts; a target's handler re-derives the tolerance ranges
  // before the tolerances are read.
  for (Gtk::SpinButton *spin : {angle_lower_spin, angle_upper_spin, preload_spin, target_angle_spin, target_torque_spin})
    spin->update();
  v.target_angle = target_angle_spin->get_value();
  v.preload = preload_spin->get_value();
  v.angle_evaluation = {!angle_evaluation_no_radio->get_active(), angle_absolute_radio->get_active()};
  v.angle_lower = angle_lower_spin->get_value();
  v.angle_upper = angle_upper_spin->get_value();
  torque_lower_spin->update();
  torque_upper_spin->update();
  v.target_torque = target_torque_spin->get_value();
  v.torque_evaluation = {!torque_evaluation_no_radio->get_active(), torque_absolute_radio->get_active()};
  v.torque_lower = torque_lower_spin->get_value();
  v.torque_upper = torque_upper_spin->get_value();
  other_extension_spin->update();
  v.other_extension = other_extension_check->get_active();
  v.other_extension_mm = other_extension_spin->get_value();
  v.fixed_extension_mm = LengthRows::get_active_key(*extension_combo, panel_rows::extensions());
  alert_spin->update();
  v.alert = alert_spin->get_value();
  return v;
}

void torque_settings_dialog::take_name() { joint.name = edited_text(joint.name, name_entry->get_text()); }

void torque_settings_dialog::put_name(const std::string &text) {
  // The panel's own change of the text must not come back here.
  name_changed_connection.disconnect();
  if (name_entry->get_text() != text) show_text(*name_entry, text);
  name_changed_connection =
      name_entry->signal_changed().connect(sigc::mem_fun(*this, &torque_settings_dialog::on_name_edited), false);
  shown_name = text;
  // A fastener of no name or blanks only would be stored where no list shows it.
  if (save_button) save_button->set_sensitive(!blank_name(text));
}

void torque_settings_dialog::on_name_edited() { put_name(panel_name_text(shown_name, name_entry->get_text())); }

// ---- switches and change mask ----

torque_settings_dialog::SwitchWidgets torque_settings_dialog::switch_widgets(PresetSwitch s) const {
  // In the order of PresetSwitch.
  const SwitchWidgets all[preset_switch_count] = {
      {method_switch, method_switch_image},
      {unit_switch, unit_switch_image},
      {preload_switch, preload_switch_image},
      {target_angle_switch, target_angle_switch_image},
      {angle_evaluation_switch, angle_evaluation_switch_image},
      {target_torque_switch, target_torque_switch_image},
      {torque_evaluation_switch, torque_evaluation_switch_image},
      {operating_mode_switch, operating_mode_switch_image},
      {extension_switch, extension_switch_image},
  };
  return all[std::size_t(s)];
}

void torque_settings_dialog::set_switches(uint16_t mask) {
  const PresetSwitchStates states = switch_states_of_mask(mask);
  for (PresetSwitch s : switches_from_mask_order) switch_widgets(s).button->set_active(states[std::size_t(s)]);
}

void torque_settings_dialog::set_all_switches(bool on) {
  for (PresetSwitch s : all_switches_order) switch_widgets(s).button->set_active(on);
}

void torque_settings_dialog::on_all_switches_on_clicked() { set_all_switches(true); }
void torque_settings_dialog::on_all_switches_off_clicked() { set_all_switches(false); }

void torque_settings_dialog::show_switch_state(PresetSwitch s) {
  const SwitchWidgets w = switch_widgets(s);
  w.image->set(Gtk::StockID(w.button->get_active() ? "gtk-yes" : "gtk-no"), Gtk::ICON_SIZE_BUTTON);
}

void torque_settings_dialog::on_method_switch_toggled() { show_switch_state(PresetSwitch::method); }
void torque_settings_dialog::on_operating_mode_switch_toggled() { show_switch_state(PresetSwitch::operating_mode); }
void torque_settings_dialog::on_unit_switch_toggled() { show_switch_state(PresetSwitch::unit); }
void torque_settings_dialog::on_target_torque_switch_toggled() { show_switch_state(PresetSwitch::target_torque); }
void torque_settings_dialog::on_preload_switch_toggled() { show_switch_state(PresetSwitch::preload); }
void torque_settings_dialog::on_target_angle_switch_toggled() { show_switch_state(PresetSwitch::target_angle); }
void torque_settings_dialog::on_extension_switch_toggled() { show_switch_state(PresetSwitch::extension); }
void torque_settings_dialog::on_torque_evaluation_switch_toggled() {
  show_switch_state(PresetSwitch::torque_evaluation);
}
void torque_settings_dialog::on_angle_evaluation_switch_toggled() { show_switch_state(PresetSwitch::angle_evaluation); }
