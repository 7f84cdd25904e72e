#include "rules/window_actions.h"

namespace {

using A = WindowAction;

// The actions whose handlers do something. A page adds its actions here when it builds them.
constexpr A built_actions[] = {
    A::show_filter, A::hide_filter, A::reset_filter, A::back_to_assembly, A::lock, A::unlock, A::locking_state,
    A::new_sequence, A::save_sequence, A::copy_sequence, A::delete_sequence, A::step_up, A::step_down,
    A::remove_step, A::add_step,
    // Home: the wrench's sequences; Presets and Fastener Data: the program options
    A::wrench_up, A::wrench_down, A::wrench_to_database, A::wrench_remove, A::database_to_wrench, A::program_options,
};

}  // namespace

bool window_action_built(WindowAction action) {
  for (A a : built_actions)
    if (a == action) return true;
  return false;
}

WindowActions sensitive_actions(const WindowState &s) {
  WindowActions on;
  const auto grant = [&on](A action, bool when) {
    if (when && window_action_built(action)) on.set(int(action));
  };
  const bool device_free = s.connected && !s.transfer_running;
  grant(A::save_parameters, device_free);
  grant(A::read_again, device_free);
  grant(A::set_defaults, device_free);

  // The wrench's lists stay as they are while a transfer reads or writes them; the copy writes the
  // library, which the import's open transaction after a read also forbids.
  const bool lists_free = !s.transfer_running;
  const bool wrench_chosen = s.wrench_sequences_selected > 0 && lists_free;
  grant(A::wrench_up, wrench_chosen);
  grant(A::wrench_down, wrench_chosen);
  grant(A::wrench_to_database, wrench_chosen && s.database_usable);
  grant(A::wrench_remove, wrench_chosen);
  grant(A::database_to_wrench, s.database_sequences_selected > 0 && s.database_usable && lists_free);
  grant(A::program_options, s.database_usable && !s.transfer_running);

  grant(A::new_sequence, s.database_usable);
  grant(A::save_sequence, s.sequence_steps_changed);
  grant(A::copy_sequence, s.sequence_open);
  grant(A::delete_sequence, s.sequence_open);
  grant(A::add_step, s.sequence_open && s.fasteners_selected > 0);
  grant(A::step_up, s.steps_selected > 0);
  grant(A::step_down, s.steps_selected > 0);
  grant(A::remove_step, s.steps_selected > 0);

  grant(A::show_filter, true);
  grant(A::hide_filter, true);
  grant(A::reset_filter, true);

  grant(A::back_to_assembly, true);
  grant(A::lock, true);
  grant(A::unlock, true);
  grant(A::locking_state, true);
  return on;
}
