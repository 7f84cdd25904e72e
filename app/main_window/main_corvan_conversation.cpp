// The main window as the conversation's host: what the wrench conversation shows and asks of it.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "app/language_combos.h"
#include "datastore/language_store.h"

void main_corvan::set_status(const std::string &, bool busy) {
  transfer_running = busy;
  update_sensitivity();
}

void main_corvan::reset_device_page() {}
void main_corvan::show_connection_state() {}
void main_corvan::show_device_info() {}
void main_corvan::show_load_counters() {}
void main_corvan::show_device_messages() {}

void main_corvan::refresh_messages() {
  if (machine.connected) machine.request_get_messages();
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

void main_corvan::show_error(const std::string &text) { show_error_box(text); }

void main_corvan::show_lock_value(LockField field, const std::string &hex) {
  Gtk::Label *const labels[] = {locking_state_label, lock_answer_label, unlock_answer_label};
  if (Gtk::Label *label = labels[field]) label->set_text(hex);
}

uint16_t main_corvan::chosen_wrench_language() const {
  const uint16_t key = wrench_language_combo ? ::chosen_wrench_language(*wrench_language_combo) : 0;
  return key ? key : language_none;
}

bool main_corvan::check_new_wrench() { return false; }

CorvanHost::LanguageBlock main_corvan::built_language_block() const {
  return language_store.built_language_block(chosen_wrench_language());
}
CorvanHost::LanguageBlock main_corvan::builtin_language_block() const {
  return language_store.builtin_language_block();
}
bool main_corvan::builtin_language_selected() const { return language_store.builtin_language_selected(); }
uint8_t main_corvan::language_byte(uint16_t code) const { return language_store.language_byte(code); }
std::string main_corvan::language_name(uint16_t code) const { return language_store.language_name(code); }

void main_corvan::progress_show(const std::string &, double) {}
void main_corvan::progress_pulse() {}
void main_corvan::progress_hide() {}

bool main_corvan::terminal_valid() const { return easy_frame->terminal_valid; }
void main_corvan::device_connected() { easy_frame->device_connected(); }
void main_corvan::device_disconnected() { easy_frame->device_disconnected(); }
