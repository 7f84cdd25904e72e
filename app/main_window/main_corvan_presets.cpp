// The Presets page: the fastener panel of the direct preset, the wrench's device settings and the
// program's own settings.

#include "app/main_window/main_corvan.h"

#include "app/combo_texts.h"
#include "app/torque_settings_dialog.h"
#include "rules/main_window_rules.h"

void main_corvan::init_tara_check() {
  tara_check_choices = combo_texts(tara_check_texts());
  if (tara_check_combo) {
    ComboValueMap<int>::fill(*tara_check_combo, tara_check_choices);
    ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_choices, 1);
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
