// The main window as the import's host: the widget steps of storing what was read from the wrench.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"

// PLACEHOLDER [M2]: the device settings pages are filled here too, after every read.
void main_corvan::show_wrench_data() {
  fill_wrench_sequences();
  show_direct_input();
}
bool main_corvan::choose_wrench_language() { return false; }
void main_corvan::show_tare_check() {}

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
void main_corvan::show_debug_flags() {}
void main_corvan::refill_lists() {}
