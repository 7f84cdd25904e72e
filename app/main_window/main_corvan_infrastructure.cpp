// The Infrastruktur page: the configuration of the assembly line, the database location, the debug
// flags and the wrench's lock.

#include "app/main_window/main_corvan.h"

#include "app/slot_monitor_list.h"
#include "widgets/toolkit_text.h"

void main_corvan::show_database_path(const std::string &path) {
  if (database_path_label) show_text(*database_path_label, path);
  if (database_button) show_tip(tooltips, *database_button, path);
}

uint32_t main_corvan::connected_serial() const { return lsm_serial(&machine.ctx); }

void main_corvan::init_slot_monitor_list() {
  if (tree_slot_monitor) tree_slot_monitor->getStore()->use_properties(new tree_slotmonitor_prop, true);
}

void main_corvan::show_configuration() {
  easy_frame->hide();
  easy_frame->set_sensitive(false);
  infrastructure_box->show();
  infrastructure_box->set_sensitive(true);
  default_box->set_sensitive(true);
  default_box->show();
  // Left current when the assembly frame came up, the page is entered anew all the same: it shows
  // what is stored and the wrench on the line now.
  if (MainPage(main_notebook->get_current_page()) == MainPage::infrastructure)
    on_main_notebook_switch_page(nullptr, guint(MainPage::infrastructure));
  else
    main_notebook->set_current_page(int(MainPage::infrastructure));
  top_notebook->set_current_page(0);
}

void main_corvan::on_back_to_assembly_clicked() {
  default_box->set_sensitive(false);
  default_box->hide();
  easy_frame->show();
  easy_frame->set_sensitive(true);
  recognise_terminal();
  update_sensitivity();
  top_notebook->set_current_page(1);
  // Only a wrench read whole on this connection is one for the slot: told of a wrench whose read gave
  // up, the slot would end the waiting run without the results still on it. A run that waits kept
  // its row through the recognition, and every read since its play was told to it at the read's
  // end: the read on the line now came before the play, and its wrench has not come back yet.
  if (machine.connected && machine.whole_read_serial == lsm_serial(&machine.ctx) && !easy_frame->run_waiting())
    easy_frame->device_connected();
}

void main_corvan::request_lock(CorvanStateMachine::LockRequest request) {
  if (wrench_takes_request()) machine.request_lock(request);
}

void main_corvan::on_lock_clicked() { request_lock(CorvanStateMachine::LockRequest::lock); }
void main_corvan::on_unlock_clicked() { request_lock(CorvanStateMachine::LockRequest::unlock); }
void main_corvan::on_locking_state_clicked() { request_lock(CorvanStateMachine::LockRequest::state); }
