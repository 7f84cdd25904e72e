// The window's handlers connected to its widgets, the last step of building it. Each connection
// binds the virtual handler, so the window class's implementation runs; "before" runs it ahead of
// the widget's own handling of the signal, "after" behind it. An action's handler runs only when the
// window allows the action at the moment the signal arrives.

#include "app/generated/main_corvan_glade.h"

#include "rules/window_actions.h"

namespace {

constexpr bool before = false;
constexpr bool after = true;

}  // namespace

void main_corvan_glade::connect_handlers() {
  using W = main_corvan_glade;
  const auto bind = [this](auto signal, auto handler, bool when) {
    return signal.connect(sigc::mem_fun(*this, handler), when);
  };
  const auto bind_action = [this](WindowAction action, auto signal, void (W::*handler)(), bool when) {
    signal.connect(
        [this, action, handler] {
          if (action_allowed(action)) (this->*handler)();
        },
        when);
  };
  using A = WindowAction;
  bind(settings_radio->signal_toggled(), &W::on_settings_toggled, after);
  bind(database_radio->signal_toggled(), &W::on_database_toggled, after);
  bind(fastener_data_radio->signal_toggled(), &W::on_fastener_data_toggled, after);
  bind(messages_radio->signal_toggled(), &W::on_messages_toggled, after);
  bind(start_radio->signal_toggled(), &W::on_start_toggled, after);
  bind_action(A::save_parameters, save_parameters_button->signal_clicked(), &W::on_save_parameters_clicked, after);
  bind_action(A::read_again, read_again_button->signal_clicked(), &W::on_read_again_clicked, after);
  bind_action(A::wrench_up, wrench_up_button->signal_clicked(), &W::on_move_up_clicked, after);
  bind_action(A::wrench_down, wrench_down_button->signal_clicked(), &W::on_move_down_clicked, after);
  bind_action(A::wrench_to_database, wrench_to_database_button->signal_clicked(), &W::on_copy_to_database_clicked, after);
  bind_action(A::wrench_remove, wrench_remove_button->signal_clicked(), &W::on_remove_from_wrench_clicked, after);
  bind_action(A::database_to_wrench, database_to_wrench_button->signal_clicked(), &W::on_add_to_wrench_clicked, after);
  bind(cycles_check->signal_toggled(), &W::on_cycles_to_calibration_toggled, after);
  // A plain signal of the date field, which has no handling of its own.
  calibration_datewin->signal_date_shown().connect(sigc::mem_fun(*this, &W::on_calibration_date_changed));
  bind(reset_loads_check->signal_toggled(), &W::on_reset_loads_toggled, after);
  bind(calibration_date_check->signal_toggled(), &W::on_date_of_calibration_toggled, after);
  bind(password_check->signal_toggled(), &W::on_password_toggled, after);
  bind_action(A::set_defaults, set_defaults_button->signal_clicked(), &W::on_set_to_defaults_clicked, before);
  bind(delete_on_connect_check->signal_toggled(), &W::on_delete_data_on_connect_toggled, after);
  bind(save_assembly_object_check->signal_toggled(), &W::on_save_assembly_object_data_toggled, after);
  bind_action(A::new_sequence, new_sequence_button->signal_clicked(), &W::on_new_sequence_clicked, after);
  // Enter in the name is the name's own action: the name may be saved while no step changed. Its key
  // releases (Escape clears the editor) write nothing.
  bind_action(A::sequence_name, sequence_name_entry->signal_activate(), &W::on_save_sequence_clicked, before);
  bind(sequence_name_entry->signal_key_release_event(), &W::on_sequence_name_key_release, before);
  bind_action(A::copy_sequence, copy_sequence_button->signal_clicked(), &W::on_copy_sequence_clicked, after);
  bind_action(A::delete_sequence, delete_sequence_button->signal_clicked(), &W::on_delete_sequence_clicked, after);
  bind_action(A::step_up, step_up_button->signal_clicked(), &W::on_step_up_clicked, after);
  bind_action(A::step_down, step_down_button->signal_clicked(), &W::on_step_down_clicked, after);
  // Saving the steps saves the sequence, as Enter in its name does.
  bind_action(A::save_sequence, save_steps_button->signal_clicked(), &W::on_save_sequence_clicked, after);
  bind_action(A::remove_step, remove_step_button->signal_clicked(), &W::on_remove_step_clicked, after);
  bind_action(A::add_step, add_step_button->signal_clicked(), &W::on_add_step_clicked, after);
  bind_action(A::copy_fastener, copy_fastener_button->signal_clicked(), &W::on_copy_fastener_clicked, after);
  bind_action(A::new_fastener, new_fastener_button->signal_clicked(), &W::on_new_fastener_clicked, after);
  bind_action(A::edit_fastener, edit_fastener_button->signal_clicked(), &W::on_edit_fastener_clicked, after);
  bind_action(A::delete_fastener, delete_fastener_button->signal_clicked(), &W::on_delete_fastener_clicked, before);
  bind_action(A::show_filter, show_filter_button->signal_clicked(), &W::on_show_filter_clicked, after);
  bind_action(A::reset_filter, reset_filter_button->signal_clicked(), &W::on_reset_filter_clicked, after);
  bind_action(A::delete_results, delete_results_button->signal_clicked(), &W::on_delete_results_clicked, after);
  bind_action(A::hide_filter, hide_filter_button->signal_clicked(), &W::on_hide_filter_clicked, after);
  bind(connected_device_only_check->signal_toggled(), &W::on_connected_device_only_toggled, after);
  bind_action(A::delete_message, delete_message_button->signal_clicked(), &W::on_delete_message_clicked, before);
  bind_action(A::save_messages, save_messages_button->signal_clicked(), &W::on_save_messages_clicked, before);
  bind_action(A::back_to_assembly, back_to_assembly_button->signal_clicked(), &W::on_back_to_assembly_clicked, before);
  // The location button has no handler yet: it stays unconnected, and the rule never grants it.
  bind_action(A::lock, lock_button->signal_clicked(), &W::on_lock_clicked, before);
  bind_action(A::unlock, unlock_button->signal_clicked(), &W::on_unlock_clicked, before);
  bind_action(A::locking_state, locking_state_button->signal_clicked(), &W::on_locking_state_clicked, before);
  // The only handle kept: the destructor breaks it before the notebooks are torn down.
  switch_page_connection = bind(main_notebook->signal_switch_page(), &W::on_main_notebook_switch_page, after);
}
