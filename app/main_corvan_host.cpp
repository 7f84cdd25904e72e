// The main window as the conversation's and the import's host. The device pages, the settings
// and messages pages, the progress window and the import's widget steps come with those pages;
// until then these operations keep only the window-wide state.

#include "app/main_corvan.h"

#include "app/language_combos.h"
#include "Hooks/dialog_hook.h"
#include "datastore/language_store.h"

#include <gtkmm/main.h>

// The status text is ignored; only the busy flag is kept, and report_lost_connection reads it to
// decide whether a lost connection is reported.
void main_corvan::set_status(const std::string &, bool busy) { transfer_running = busy; }

void main_corvan::reset_device_page() {}
void main_corvan::show_connection_state() {}
void main_corvan::show_device_info() {}
void main_corvan::show_load_counters() {}
void main_corvan::show_device_messages() {}

void main_corvan::refresh_messages() {
  // With no wrench connected, no request is queued and the messages stay as they are.
  if (machine.connected) machine.request_get_messages();
}

// The import runs with this window as its host, so its calls come back to the operations in this
// file.
void main_corvan::import_device_data() { import_wrench_data(machine, *this); }

void main_corvan::show_error(const std::string &text) { show_error_box(text); }

void main_corvan::show_lock_value(LockField field, const std::string &hex) {
  Gtk::Label *const labels[] = {locking_state_label, lock_answer_label, unlock_answer_label};
  // The field's value picks the label by position: locking state, lock answer, unlock answer; a
  // label missing from the layout is skipped.
  if (Gtk::Label *label = labels[field]) label->set_text(hex);
}

uint16_t main_corvan::chosen_wrench_language() const {
  // A missing combo or an inactive row gives 0, which is passed on as language_none rather than as
  // a key.
  const uint16_t key = wrench_language_combo ? ::chosen_wrench_language(*wrench_language_combo) : 0;
  return key ? key : language_none;
}

bool main_corvan::check_new_wrench() { return false; }

// The block is built for the language chosen in the combo, or for language_none when none is
// chosen.
CorvanHost::LanguageBlock main_corvan::built_language_block() const {
  return language_store.built_language_block(chosen_wrench_language());
}
CorvanHost::LanguageBlock main_corvan::builtin_language_block() const {
  return language_store.builtin_language_block();
}
// The language queries all go to the store, so they reflect the latest fill or build there.
bool main_corvan::builtin_language_selected() const { return language_store.builtin_language_selected(); }
uint8_t main_corvan::language_byte(uint16_t code) const { return language_store.language_byte(code); }
std::string main_corvan::language_name(uint16_t code) const { return language_store.language_name(code); }

void main_corvan::progress_show(const std::string &, double) {}
void main_corvan::progress_pulse() {}
void main_corvan::progress_hide() {}

// Whether the terminal is valid is decided by the assembly frame's lookup in recognise_terminal.
bool main_corvan::terminal_valid() const { return easy_frame->terminal_valid; }
void main_corvan::device_connected() { easy_frame->device_connected(); }
void main_corvan::device_disconnected() { easy_frame->device_disconnected(); }

// --- the import's host

void main_corvan::show_wrench_data() {}
bool main_corvan::choose_wrench_language() { return false; }
void main_corvan::show_tare_check() {}

// Starts at 0, so the slot id is 0 if the frame does not set one.
int main_corvan::running_slot_id() {
  int slot_id = 0;
  easy_frame->get_slot_id(slot_id);
  return slot_id;
}

// A layout without the check box never deletes on connect.
bool main_corvan::delete_on_connect() { return delete_on_connect_check && delete_on_connect_check->get_active(); }

// Without the question of the results page, results stay on the wrench.
bool main_corvan::ask_delete_joints() { return false; }

// Database errors from the import get the same box as those from the window's own fillers.
void main_corvan::show_db_error(const SQLerror_sqlite &e) { show_db_error_box(e); }

void main_corvan::keep_display_alive() {}
void main_corvan::show_debug_flags() {}
void main_corvan::refill_lists() {}

// --- handlers of the pages still to come: the device settings, sequences, data store and
// messages pages fill them.

void main_corvan::on_save_parameters_clicked() {}
void main_corvan::on_read_again_clicked() {}
void main_corvan::on_move_up_clicked() {}
void main_corvan::on_move_down_clicked() {}
void main_corvan::on_copy_to_database_clicked() {}
void main_corvan::on_remove_from_wrench_clicked() {}
void main_corvan::on_add_to_wrench_clicked() {}
void main_corvan::on_set_to_defaults_clicked() {}
void main_corvan::on_delete_data_on_connect_toggled() {}
void main_corvan::on_save_assembly_object_data_toggled() {}
void main_corvan::on_new_sequence_clicked() {}
void main_corvan::on_save_sequence_clicked() {}
bool main_corvan::on_sequence_name_key_release(GdkEventKey *) { return false; }
void main_corvan::on_copy_sequence_clicked() {}
void main_corvan::on_delete_sequence_clicked() {}
void main_corvan::on_step_up_clicked() {}
void main_corvan::on_step_down_clicked() {}
void main_corvan::on_remove_step_clicked() {}
void main_corvan::on_add_step_clicked() {}
void main_corvan::on_copy_fastener_clicked() {}
void main_corvan::on_new_fastener_clicked() {}
void main_corvan::on_edit_fastener_clicked() {}
void main_corvan::on_delete_fastener_clicked() {}
void main_corvan::on_delete_results_clicked() {}
void main_corvan::on_connected_device_only_toggled() {}
void main_corvan::on_delete_message_clicked() {}
void main_corvan::on_save_messages_clicked() {}
