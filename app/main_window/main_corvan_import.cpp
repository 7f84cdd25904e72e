// The main window as the import's host: the widget steps of storing what was read from the wrench.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "app/combo_texts.h"
#include "widgets/ComboValueMap.h"

void main_corvan::show_wrench_data() { show_device_settings(); }
bool main_corvan::choose_wrench_language() { return false; }
void main_corvan::show_tare_check() {
  ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_choices, machine.device_settings[3]);
}

int main_corvan::running_slot_id() {
  int slot_id = 0;
  easy_frame->get_slot_id(slot_id);
  return slot_id;
}

bool main_corvan::delete_on_connect() { return delete_on_connect_check && delete_on_connect_check->get_active(); }

// Without the question of the results page, results stay on the wrench.
bool main_corvan::ask_delete_joints() { return false; }

void main_corvan::keep_display_alive() {}
void main_corvan::show_debug_flags() {
  for (int bit = 0; bit < 8; ++bit) debug_flag_check(bit)->set_active(machine.device_settings[2] & (1u << bit));
}
void main_corvan::refill_lists() {}
