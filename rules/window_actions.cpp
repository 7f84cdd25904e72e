#include "rules/window_actions.h"

namespace {

using A = WindowAction;

}  // namespace

bool database_writable(const WindowState &s) { return s.database_usable && !s.transfer_running && !s.importing; }

// The import hands the wrench its deletion write itself: no other transfer may start meanwhile.
bool device_free(const WindowState &s) {
  const bool wrench_there = s.connected || (s.wrench_on_line && !s.read_withheld);
  return wrench_there && !s.transfer_running && !s.device_buttons_held && !s.importing;
}

bool wrench_takes_user_request(const WindowState &s) { return !s.transfer_running && !s.restart_due; }

WindowActions sensitive_actions(const WindowState &s) {
  WindowActions on;
  const auto grant = [&on](A action, bool when) {
    if (when) on.set(int(action));
  };
  const bool wrench_free = device_free(s);
  grant(A::save_parameters, wrench_free);
  grant(A::read_again, wrench_free);
  grant(A::set_defaults, wrench_free);

  // The library is written only while no transfer runs and no import holds its transaction open.
  const bool writable = database_writable(s);

  // The import lets the user's input in between two results it stores. Nothing may then reach its
  // open transaction, the conversation whose lists its deletion write sends, or the language
  // database, which cannot be switched to while a transaction is open.
  const bool input_free = !s.importing;

  // The wrench's lists stay as they are while a transfer reads or writes them or an import sends them.
  const bool lists_free = !s.transfer_running && input_free;
  const bool wrench_chosen = s.wrench_sequences_selected > 0 && lists_free;
  // A move that would show nothing moving is not offered: one row, and one to trade places with.
  const bool one_wrench_row = s.wrench_sequences_selected == 1 && lists_free;
  grant(A::wrench_up, one_wrench_row && s.wrench_row_above);
  grant(A::wrench_down, one_wrench_row && s.wrench_row_below);
  grant(A::wrench_to_database, wrench_chosen && writable);
  grant(A::wrench_remove, wrench_chosen);
  grant(A::database_to_wrench, s.database_sequences_selected > 0 && s.database_usable && lists_free);
  grant(A::program_options, writable);
  grant(A::program_language, input_free);
  grant(A::wrench_language, input_free);
  // Without a usable database the setup page has nothing to list or store.
  grant(A::infrastructure_setup, s.database_usable && input_free);
  grant(A::assembly_slot, input_free && s.terminal_recognised);
  grant(A::stored_list_layout, input_free);

  grant(A::new_sequence, writable);
  grant(A::sequence_name, writable && (s.sequence_open || s.sequence_new));
  grant(A::save_sequence, writable && s.sequence_steps_changed);
  grant(A::copy_sequence, writable && s.sequence_open);
  grant(A::delete_sequence, writable && s.sequence_open);
  grant(A::step_up, s.steps_selected > 0);
  grant(A::step_down, s.steps_selected > 0);
  grant(A::remove_step, s.steps_selected > 0);

  // A fastener chosen is added to the sequence open in the editor, and edited, copied or deleted.
  grant(A::add_step, s.sequence_open && s.fasteners_selected > 0);
  grant(A::new_fastener, writable);
  grant(A::copy_fastener, writable && s.fasteners_selected > 0);
  grant(A::edit_fastener, writable && s.fasteners_selected > 0);
  grant(A::delete_fastener, writable && s.fasteners_selected > 0);

  grant(A::show_filter, true);
  grant(A::hide_filter, true);
  grant(A::reset_filter, true);
  grant(A::delete_results, writable && s.results_leaf_selected);

  grant(A::delete_message, s.active_message_selected);
  grant(A::save_messages, s.connected && s.messages_edited && input_free);

  // Back to the assembly recognises the terminal in the database; the lock buttons ask the wrench.
  grant(A::back_to_assembly, input_free);
  grant(A::lock, input_free);
  grant(A::unlock, input_free);
  grant(A::locking_state, input_free);
  return on;
}
