// The main window as the conversation's host: what the wrench conversation shows and asks of it.

#include "app/main_window/main_corvan.h"

#include "app/language_combos.h"
#include "app/load_lang_dialog.h"
#include "app/torque_settings_dialog.h"
#include "rules/device_texts.h"
#include "datastore/language_store.h"
#include "rules/wrench_language.h"
#include "widgets/toolkit_text.h"

#include <utility>

// Whether a transfer runs is the conversation's to say; the status is where it tells it changed.
void main_corvan::set_status(const std::string &, bool) {
  show_connected_device();
  update_sensitivity();
}

// The wrench as it is: on the line from the link's firmware state, its name once its information came.
void main_corvan::show_connected_device() {
  const bool on_line = machine.connected || machine.wrench_on_line();
  connected_image->set_visible(on_line);
  disconnected_image->set_visible(!on_line);
  show_markup(*device_name_label, machine.connected ? device_name_markup(get_device_name()) : "");
}

void main_corvan::show_connection_state() {
  if (machine.ctx.state == LSM_FIRMWARE) {
    show_text(*serial_number_label, std::to_string(lsm_serial(&machine.ctx)));
  } else {
    serial_number_label->set_text("");
    on_connection_changed(false);
  }
}

void main_corvan::show_device_info() {
  const uint8_t *info = machine.ctx.device_info;
  show_markup(*nominal_value_label, nominal_markup(machine.nominal_torque()));
  show_markup(*serial_number_label, bold_markup(std::to_string(lsm_serial(&machine.ctx))));
  show_text(*firmware_version_entry, version_text(info + LSM_INFO_FIRMWARE));
  show_text(*bootloader_version_entry, version_text(info + LSM_INFO_BOOTLOADER));
  show_text(*hardware_version_entry, hardware_text(info[LSM_INFO_TYPE], info[LSM_INFO_HARDWARE]));
}

// After a disconnect: the page of no wrench. The bootloader and hardware versions of the last
// wrench stay.
void main_corvan::reset_device_page() {
  for (Gtk::Label *label : {serial_number_label, nominal_value_label, load_total_label}) label->set_text("");
  firmware_version_entry->set_text("");
  tree_wrench_sequences->getStore()->getModel().remove_all();
  preset_panel->fill_mode_combos();
  preset_panel->reset(machine.connected);
  set_device_settings_defaults();
  // Choosing it only builds the block; nothing is sent to a wrench that is gone.
  if (!CorvanStateMachine::upload_pending) choose_wrench_language_key(builtin_language_key);
  clear_top_loads();
  set_status("...", false);
  for (int bit = 0; bit < 8; ++bit) debug_flag_check(bit)->set_active(false);
  reset_messages();
  // Without a wrench it empties the group.
  show_direct_input();
}

void main_corvan::import_device_data() {
  // Called from the idle handler after the last memory answer, when the conversation no longer
  // counts a transfer: the window marks the import itself, so no action writes into its transaction.
  importing = true;
  update_sensitivity();
  struct Done {
    main_corvan &window;
    ~Done() {
      window.importing = false;
      window.update_sensitivity();
    }
  } done{*this};
  import_wrench_data(machine, *this);
}

void main_corvan::show_lock_value(LockField field, const std::string &hex) {
  Gtk::Label *const labels[] = {locking_state_label, lock_answer_label, unlock_answer_label};
  if (Gtk::Label *label = labels[field]) show_text(*label, hex);
}

uint16_t main_corvan::chosen_wrench_language() const {
  const uint16_t key = wrench_language_combo ? ::chosen_wrench_language(*wrench_language_combo) : 0;
  return key ? key : language_none;
}

bool main_corvan::check_new_wrench() {
  const ConnectedWrench wrench{lsm_serial(&machine.ctx), machine.wrench_language, get_device_name()};
  return ::check_new_wrench(static_cast<Gtk::Window *>(this), wrench, program_language_code(),
                            [this](uint16_t key) { choose_wrench_language_key(key); });
}

std::string main_corvan::program_language_code() const {
  return program_language_combo ? chosen_program_language(*program_language_combo) : std::string();
}

void main_corvan::choose_wrench_language_key(uint16_t key) {
  if (!wrench_language_combo) return;
  const bool before = std::exchange(choosing_wrench_language, true);
  ::choose_wrench_language(*wrench_language_combo, key);
  choosing_wrench_language = before;
}

LanguageCombos main_corvan::language_combos() {
  return {*program_language_combo,
          *wrench_language_combo,
          program_language_connection,
          wrench_language_connection,
          this,
          [this] { return action_allowed(WindowAction::program_language); },
          [this] { return choosing_wrench_language || action_allowed(WindowAction::wrench_language); }};
}

CorvanHost::LanguageBlock main_corvan::built_language_block() const {
  return language_store.built_language_block(chosen_wrench_language());
}
CorvanHost::LanguageBlock main_corvan::builtin_language_block() {
  return language_store.builtin_language_block();
}
bool main_corvan::builtin_language_selected() const { return language_store.builtin_language_selected(); }
uint8_t main_corvan::language_byte(uint16_t code) const { return language_store.language_byte(code); }
std::string main_corvan::language_name(uint16_t code) const { return language_store.language_name(code); }

// The reading text, and the bar pulsing by `pulse_step`.
void main_corvan::progress_show(const std::string &markup, double pulse_step) {
  load_lang_dialog &window = show_transfer_window();
  window.show_transfer_text(markup);
  window.progress_bar->set_pulse_step(pulse_step);
}
void main_corvan::pulse_progress_window() {
  if (transfer_window) transfer_window->progress_bar->pulse();
}
void main_corvan::progress_hide() {
  if (transfer_window) transfer_window->hide();
}
void main_corvan::progress_show_language(const std::string &name) { show_transfer_window().set_language(name); }
void main_corvan::progress_fraction(double fraction) {
  if (transfer_window) transfer_window->progress_bar->set_fraction(fraction);
}

bool main_corvan::terminal_valid() const { return easy_frame->terminal_valid; }
void main_corvan::device_connected() { easy_frame->device_connected(); }
void main_corvan::device_disconnected() { easy_frame->device_disconnected(); }
