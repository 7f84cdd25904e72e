// The main window as the import's host: the widget steps of storing what was read from the wrench.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "app/language_combos.h"
#include "app/main_window_rules.h"
#include "datastore/program_languages.h"
#include "rules/wrench_language.h"
#include "widgets/ComboValueMap.h"

void main_corvan::show_wrench_data() { show_device_settings(); }
// The wrench's own language becomes the choice; one the language database does not list leaves
// "--" and asks whether the program language is to replace it.
bool main_corvan::choose_wrench_language() {
  if (!program_language_combo || !wrench_language_combo) return false;
  const uint16_t letters = machine.wrench_language;
  const bool listed = is_known_language(letters_code(letters));
  fill_language_combos({*program_language_combo, *wrench_language_combo, program_language_connection,
                        wrench_language_connection, this},
                       !listed);
  if (listed) {
    choose_wrench_language_key(letters);
    return false;
  }
  choose_wrench_language_key(language_none);
  return ask_invalid_language(static_cast<Gtk::Window *>(this), program_language_code(),
                              [this](uint16_t key) { choose_wrench_language_key(key); });
}
void main_corvan::show_tare_check() {
  ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_texts, machine.device_settings[3]);
}

int main_corvan::running_slot_id() {
  int slot_id = 0;
  easy_frame->get_slot_id(slot_id);
  return slot_id;
}

bool main_corvan::delete_on_connect() { return delete_on_connect_check && delete_on_connect_check->get_active(); }

// Without the question of the results page, results stay on the wrench.
bool main_corvan::ask_delete_joints() { return false; }

void main_corvan::show_db_error(const SQLerror_sqlite &e) { show_db_error_box(e); }

void main_corvan::keep_display_alive() {}
void main_corvan::show_debug_flags() {
  for (int bit = 0; bit < 8; ++bit) debug_flag_check(bit)->set_active(machine.device_settings[2] & (1u << bit));
}
void main_corvan::refill_lists() {}
