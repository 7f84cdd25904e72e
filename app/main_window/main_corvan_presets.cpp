// The Presets page: the fastener panel of the direct preset, the wrench's device settings and the
// program's own settings.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "records/SequenceRecord.h"
#include "rules/load_counters.h"
#include "app/combo_texts.h"
#include "app/torque_settings_dialog.h"
#include "rules/program_options.h"
#include "widgets/ComboValueMap.h"
#include "rules/main_window_rules.h"
#include "widgets/toolkit_text.h"

// Rebuilds the tara choices from the current texts; when the combo exists, it is refilled and key
// 1 is selected, which is the same key the factory defaults restore.
void main_corvan::init_tara_check() {
  tara_check_choices = combo_texts(tara_check_texts());
  if (tara_check_combo) {
    ComboValueMap<int>::fill(*tara_check_combo, tara_check_choices);
    ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_choices, 1);
  }
}

// The panel in switch mode, with the wrench's modes.
void main_corvan::init_preset_panel() {
  // Nothing is set up without the panel. The panel gets this window as its owner, which it later
  // asks through connected_wrench, and is reset to the machine's connection state.
  if (!preset_panel) return;
  preset_panel->init(this, "", true);
  preset_panel->fill_mode_combos();
  preset_panel->reset(machine.connected);
}

WrenchState main_corvan::connected_wrench() const {
  // Takes a by-value snapshot of the machine's state at the moment of the call; the preset panel
  // asks for it through its owner whenever it needs the wrench's range or connection.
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
  // Ticking the cycle count opens the reset-loads check and the spin, but the reset-loads check is
  // always cleared and its handler rerun, so the spin ends insensitive either way until reset
  // loads is ticked.
  reset_loads_check->set_active(false);
  on_reset_loads_toggled();
}

void main_corvan::on_reset_loads_toggled() {
  // Keeps the cycle spin editable only while the reset-loads check is ticked.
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

// --- device settings: the page and the wrench's settings block

Gtk::CheckButton *main_corvan::debug_flag_check(int bit) const {
  // bit must lie in 0 to 7; bit n returns the check of debug flag n.
  Gtk::CheckButton *const checks[] = {flag_bit0_check, flag_bit1_check, flag_bit2_check, flag_bit3_check,
                                      flag_bit4_check, flag_bit5_check, flag_bit6_check, flag_bit7_check};
  return checks[bit];
}

DeviceSettingsPage main_corvan::device_settings_page() const {
  DeviceSettingsPage page;
  // Each ticked check n ORs 1<<n into debug_flags: with only checks 0 and 3 ticked, 0x01 and 0x08
  // are added, giving 0x09 from a zero start.
  for (int bit = 0; bit < 8; ++bit)
    if (debug_flag_check(bit)->get_active()) page.debug_flags |= uint8_t(1u << bit);
  // With no active row, the key is -1 instead of a lookup in the choices map.
  page.tara_key = tara_check_combo->get_active_row_number() < 0
                      ? -1
                      : ComboValueMap<int>::get_active_key(*tara_check_combo, tara_check_choices);
  page.minutes = power_off_spin->get_value_as_int();
  page.cycles_on = cycles_check->get_active();
  page.cycles = cycles_spin->get_value_as_int();
  page.reset_loads = reset_loads_check->get_active();
  page.date_on = calibration_date_check->get_active();
  page.save_data = save_data_check->get_active();
  page.vibrator = vibrator_check->get_active();
  page.password_on = password_check->get_active();
  Gtk::SpinButton *const digits[] = {password_digit1_spin, password_digit2_spin, password_digit3_spin,
                                     password_digit4_spin};
  for (int i = 0; i < 4; ++i) page.digits[i] = digits[i]->get_value_as_int();
  page.identity = identity_number_entry->get_text();
  return page;
}

// The fields a read and the defaults both set; the tara level and the debug flags have hooks of
// their own in the import.
void main_corvan::show_device_settings_page(const DeviceSettingsPage &page) {
  show_text(*identity_number_entry, page.identity);
  cycles_check->set_active(page.cycles_on);
  cycles_spin->set_value(page.cycles);
  calibration_date_check->set_active(page.date_on);
  calibration_datewin->show_date(page.date);
  save_data_check->set_active(page.save_data);
  vibrator_check->set_active(page.vibrator);
  power_off_spin->set_value(page.minutes);
  Gtk::SpinButton *const digits[] = {password_digit1_spin, password_digit2_spin, password_digit3_spin,
                                     password_digit4_spin};
  for (int i = 0; i < 4; ++i) digits[i]->set_value(page.digits[i]);
  password_check->set_active(page.password_on);
  // set_active emits no toggle when the state is unchanged, so the handler is called directly to
  // bring the password box's sensitivity in line.
  on_password_toggled();
}

void main_corvan::show_device_settings() {
  // The summed load counters are needed to decode the stored settings block; the vibrator tab is
  // shown only for device types that have a vibrator.
  const int32_t total = total_loads(machine.load_counters);
  show_device_settings_page(decode_device_settings(machine.device_settings, total));
  if (has_vibrator(lsm_device_type(&machine.ctx)))
    vibrator_notebook->show();
  else
    vibrator_notebook->hide();
}

void main_corvan::set_device_settings_defaults() {
  DeviceSettingsPage defaults;
  // Every field keeps DeviceSettingsPage's initial value except the date, which is set to today.
  defaults.date = Ardelnix::Datum::current();
  show_device_settings_page(defaults);
  // The tara combo is set here because show_device_settings_page leaves it alone.
  ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_choices, defaults.tara_key);
}

void main_corvan::on_set_to_defaults_clicked() {
  // Refused before anything on the page or in the lists is reset.
  if (!machine.write_allowed()) return;
  if (!ask_question(static_cast<Gtk::Window *>(this),
                    norvane_tr("Do you really want to set the device to factory settings now ?")))
    return;
  // The question's own loop may have let a transfer begin meanwhile.
  if (!wrench_free_after_question()) return;
  // Held, the save below asks no second question.
  device_buttons_held = true;
  update_sensitivity();
  preset_panel->reset_from_wrench();
  save_data_check->set_active(false);
  vibrator_check->set_active(false);
  // The factory values are: power-off 15, cycle count 5000, password digits 0, tara key 1, and all
  // checks off.
  power_off_spin->set_value(15);
  password_check->set_active(false);
  for (Gtk::SpinButton *digit : {password_digit1_spin, password_digit2_spin, password_digit3_spin,
                                 password_digit4_spin})
    digit->set_value(0);
  // Reset loads and the cycle spin are made insensitive as well, to match the cleared cycles
  // check.
  reset_loads_check->set_active(false);
  reset_loads_check->set_sensitive(false);
  cycles_spin->set_sensitive(false);
  cycles_check->set_active(false);
  calibration_date_check->set_active(false);
  cycles_spin->set_value(5000);
  // The machine's held results and sequences are emptied before the save runs.
  machine.results.clear();
  machine.sequences.clear();
  ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_choices, 1);
  // The save runs last, once every field shows its factory value.
  on_save_parameters_clicked();
}

// --- the identity number: what the wrench can show

void main_corvan::init_identity_entry() {
  // The connection is kept so on_identity_number_changed can block it while rewriting the entry.
  identity_number_connection = identity_number_entry->signal_changed().connect(
      sigc::mem_fun(*this, &main_corvan::on_identity_number_changed));
}

void main_corvan::on_identity_number_changed() {
  // Blocked so that show_text's own change of the entry does not re-enter this handler; the text
  // is rewritten only when filter_name removed something.
  identity_number_connection.block();
  const std::string text = identity_number_entry->get_text();
  const std::string kept = filter_name(text);
  if (kept != text) show_text(*identity_number_entry, kept);
  identity_number_connection.unblock();
}

// --- program options: stored at once, per user

void main_corvan::load_program_settings() {
  // While this flag is true, store_option ignores the toggles that set_active raises here, so
  // showing the stored options never writes them back; missing checks are skipped.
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
  // The checks' toggles are no action of the handler table (showing only the connected wrench's
  // results refilters them whatever is stored): the rule is asked here.
  if (loading_options || !check || !action_allowed(WindowAction::program_options)) return;
  // Each toggle writes the check's state under its option name at once.
  store_program_option(name, check->get_active());
}

void main_corvan::on_delete_data_on_connect_toggled() {
  store_option(delete_on_connect_check, option_delete_on_connect);
}
void main_corvan::on_save_assembly_object_data_toggled() {
  store_option(save_assembly_object_check, option_save_assembly_object);
}
