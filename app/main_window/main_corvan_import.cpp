// The main window as the import's host: the widget steps of storing what was read from the wrench.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "app/combo_texts.h"
#include "app/delete_keyjoints_dialog.h"
#include "app/language_combos.h"
#include "app/torque_settings_dialog.h"
#include "datastore/program_languages.h"
#include "rules/wrench_language.h"
#include "widgets/ComboValueMap.h"

#include <gtkmm/main.h>

void main_corvan::show_wrench_data() {
  fill_wrench_sequences();
  if (preset_panel) {
    preset_panel->fill_mode_combos();
    preset_panel->reset(machine.connected);
    preset_panel->set_joint(machine.direct_preset);
  }
  show_direct_input();
  // The switch mask of the direct preset.
  if (preset_panel) preset_panel->show_joint(switch_mask(machine.device_settings));
  show_device_settings();
}

// The wrench's own language becomes the choice; one the language database does not list leaves
// "--" and asks whether the program language is to replace it.
bool main_corvan::choose_wrench_language() {
  if (!program_language_combo || !wrench_language_combo) return false;
  const uint16_t letters = machine.wrench_language;
  const bool listed = is_known_language(letters_code(letters));
  fill_language_combos(language_combos(), !listed);
  if (listed) {
    choose_wrench_language_key(letters);
    return false;
  }
  choose_wrench_language_key(language_none);
  return ask_invalid_language(static_cast<Gtk::Window *>(this), program_language_code(),
                              [this](uint16_t key) { choose_wrench_language_key(key); });
}

void main_corvan::show_tare_check() {
  ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_choices, tara_check_level(machine.device_settings));
}

int64_t main_corvan::running_slot_id() {
  int64_t slot_id = 0;
  easy_frame->get_slot_id(slot_id);
  return slot_id;
}

bool main_corvan::delete_on_connect() { return delete_on_connect_check && delete_on_connect_check->get_active(); }

bool main_corvan::ask_delete_joints() {
  return is_yes_answer(ask_own_dialog(
      static_cast<Gtk::Window *>(this), delete_keyjoints_dialog::name,
      norvane_tr("<b>Reading joints from device to database</b>\n\nDo you want to delete the joints from device now?")));
}

void main_corvan::keep_display_alive() {
  // Draw what is pending and take the user's input, never waiting for an event. Bounded: a source
  // that is always ready must not hold the import.
  for (int events = 0; events < 200 && Gtk::Main::events_pending(); ++events) Gtk::Main::iteration(false);
}

void main_corvan::show_debug_flags() {
  for (int bit = 0; bit < 8; ++bit) debug_flag_check(bit)->set_active(debug_flags(machine.device_settings) & (1u << bit));
}

void main_corvan::refill_lists() { refill_written(lists_of_the_wrench()); }
