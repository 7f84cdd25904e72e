// The Presets page: the fastener panel of the direct preset, the wrench's device settings and the
// program's own settings.

#include "app/main_window/main_corvan.h"

#include "app/main_window_rules.h"
#include "app/torque_settings_dialog.h"
#include "rules/program_options.h"
#include "widgets/ComboValueMap.h"

void main_corvan::init_tara_check() {
  fill_tara_check_texts();
  if (tara_check_combo) {
    ComboValueMap<int>::fill(*tara_check_combo, tara_check_texts);
    ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_texts, 1);
  }
}

// The panel in switch mode, with the wrench's modes.
void main_corvan::init_preset_panel() {
  if (!preset_panel) return;
  preset_panel->init(this, "", true);
  preset_panel->fill_mode_combos();
  preset_panel->reset(machine.connected);
}

WrenchState main_corvan::connected_wrench() const {
  WrenchState state;
  state.connected = machine.connected;
  state.range_code = machine.range_code();
  state.nominal_torque = machine.nominal_torque();
  state.device_type = lsm_device_type(&machine.ctx);
  return state;
}

// --- device settings: which fields the checks open

void main_corvan::on_cycles_to_calibration_toggled() {
  if (!cycles_check) return;
  const bool on = cycles_check->get_active();
  reset_loads_check->set_sensitive(on);
  cycles_spin->set_sensitive(on);
  reset_loads_check->set_active(false);
  on_reset_loads_toggled();
}

void main_corvan::on_reset_loads_toggled() {
  if (reset_loads_check) cycles_spin->set_sensitive(reset_loads_check->get_active());
}

void main_corvan::on_date_of_calibration_toggled() {
  if (calibration_date_check) calibration_datewin->set_sensitive(calibration_date_check->get_active());
}

void main_corvan::on_password_toggled() {
  if (password_check) password_box->set_sensitive(password_check->get_active());
}

void main_corvan::on_calibration_date_changed() {
  if (calibration_datewin) calibration_datewin->clamp_day();
}

// --- program options: stored at once, per user

void main_corvan::load_program_settings() {
  loading_options = true;
  const std::pair<Gtk::CheckButton *, const char *> checks[] = {
      {delete_on_connect_check, option_delete_on_connect},
      {connected_device_only_check, option_connected_device_only},
      {save_assembly_object_check, option_save_assembly_object},
  };
  for (const auto &[check, name] : checks)
    if (check) check->set_active(program_option(name));
  loading_options = false;
}

void main_corvan::store_option(Gtk::CheckButton *check, const char *name) {
  if (loading_options || !check || !allowed(WindowAction::program_options)) return;
  store_program_option(name, check->get_active());
}

void main_corvan::on_delete_data_on_connect_toggled() {
  store_option(delete_on_connect_check, option_delete_on_connect);
}
void main_corvan::on_save_assembly_object_data_toggled() {
  store_option(save_assembly_object_check, option_save_assembly_object);
}
