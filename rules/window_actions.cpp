#include "rules/window_actions.h"

namespace {

using A = WindowAction;

}  // namespace

bool database_writable(const WindowState &s) { return s.database_usable && !s.transfer_running && !s.importing; }

bool device_free(const WindowState &s) { return s.connected && !s.transfer_running && !s.device_buttons_held; }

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

  // The wrench's lists stay as they are while a transfer reads or writes them.
  const bool lists_free = !s.transfer_running;
  const bool wrench_chosen = s.wrench_sequences_selected > 0 && lists_free;
  // A move that would show nothing moving is not offered: one row, and one to trade places with.
  const bool one_wrench_row = s.wrench_sequences_selected == 1 && lists_free;
  grant(A::wrench_up, one_wrench_row && s.wrench_row_above);
  grant(A::wrench_down, one_wrench_row && s.wrench_row_below);
  grant(A::wrench_to_database, wrench_chosen && writable);
  grant(A::wrench_remove, wrench_chosen);
  grant(A::database_to_wrench, s.database_sequences_selected > 0 && s.database_usable && lists_free);
  grant(A::program_options, writable);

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
  grant(A::save_messages, s.connected && s.messages_edited);

  grant(A::back_to_assembly, true);
  grant(A::lock, true);
  grant(A::unlock, true);
  grant(A::locking_state, true);
  return on;
}
