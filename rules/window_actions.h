#ifndef NORVANE_RULES_WINDOW_ACTIONS_H
#define NORVANE_RULES_WINDOW_ACTIONS_H

// Which of the main window's actions the user may take now: one decision from the window's whole
// state, made again whenever that state changes, instead of buttons switched on and off by the
// handlers one by one. The window's handler table asks the same rule before it runs a handler.

#include <bitset>

enum class WindowAction {
  // frame
  save_parameters,
  read_again,
  // Home: the wrench's sequences and the library's
  wrench_up,
  wrench_down,
  wrench_to_database,
  wrench_remove,
  database_to_wrench,
  // Presets
  set_defaults,
  // Database: sequences, their steps, fasteners
  new_sequence,
  // typing the open or new sequence's name; Enter saves it, Escape clears the editor
  sequence_name,
  save_sequence,
  copy_sequence,
  delete_sequence,
  step_up,
  step_down,
  remove_step,
  add_step,
  copy_fastener,
  new_fastener,
  edit_fastener,
  delete_fastener,
  // Fastener Data: results
  show_filter,
  hide_filter,
  reset_filter,
  delete_results,
  // Messages
  delete_message,
  save_messages,
  // Infrastruktur
  back_to_assembly,
  // its handler is not written: never granted
  database_location,
  lock,
  unlock,
  locking_state,
  // the stored program options ("delete data on connect", "connencted device data only")
  program_options,
  // Presets: the program's language (stored per user) and the wrench's (builds its block)
  program_language,
  wrench_language,
  // Infrastruktur: the setup page, which stores the line's terminals, wrenches and process steps
  infrastructure_setup,
  // the easy frame's assembly slot
  assembly_slot,
  // the lists whose regrouping is stored (the results and the slot monitor)
  stored_list_layout,
  count
};

constexpr int window_action_count = int(WindowAction::count);
using WindowActions = std::bitset<window_action_count>;

// What the decision looks at.
struct WindowState {
  bool database_usable = false;
  // the wrench on the line answered its device information
  bool connected = false;
  // a wrench answers on the line, whether its information came or not (a read that ended before it)
  bool wrench_on_line = false;
  // the easy mode holds back the read of the wrench on the line until the PC is recognised as a terminal
  bool read_withheld = false;
  // a read, a write or a language upload runs
  bool transfer_running = false;
  // a save or factory reset holds the wrench buttons until the conversation polls idle again
  bool device_buttons_held = false;
  // selected leaves of the lists (a chosen group row is no sequence, step or fastener)
  int wrench_sequences_selected = 0;
  // the one wrench sequence chosen has a shown row above / below it to trade places with
  bool wrench_row_above = false;
  bool wrench_row_below = false;
  int database_sequences_selected = 0;
  int steps_selected = 0;
  int fasteners_selected = 0;
  // the selected message is active; a message was deleted and not yet saved
  bool active_message_selected = false;
  bool messages_edited = false;
  // a library sequence is open in the editor
  bool sequence_open = false;
  // a new sequence was started in the editor and waits for its name
  bool sequence_new = false;
  // the open sequence's steps were changed and are not saved
  bool sequence_steps_changed = false;
  // a leaf of the results list is selected (group rows alone are not)
  bool results_leaf_selected = false;
  // the import of a read runs: its transaction is open while the window draws between results
  bool importing = false;
  // the wrench is about to restart, or has not come back from it (a write or message write ends so)
  bool restart_due = false;
  // the easy frame recognised the PC as a terminal (a wrench is read for its slot only then)
  bool terminal_recognised = false;
};

// Whether an action that writes the database may run: never during a transfer or an import, whose
// open transaction the write would land in.
bool database_writable(const WindowState &state);

// Whether an action that starts a transfer with the wrench may run: a wrench there, no transfer or
// import running, and its buttons not held by a save. A wrench on the line whose information did not
// come is there: Read Again reads it, and a write is refused with the box that says why. One whose
// read is withheld is read once the PC is recognised, not on the user's asking.
bool device_free(const WindowState &state);

// Whether a request of the user to the wrench (the messages saved, lock, unlock, the locking
// state) is sent now. One rule for them all: during a read, a write, a language upload or the
// restart that ends them it is refused at once with a box, never queued, because the restart
// cuts the link and forgets what waited for it, and a read's own messages ask would overwrite an
// edit that waited. The buttons stay sensitive so that the refusal is said. Requests that are not
// the user's (an assembly slot's activation) still wait in the conversation.
bool wrench_takes_user_request(const WindowState &state);

// The actions the user may take in `state`.
WindowActions sensitive_actions(const WindowState &state);

inline bool allows(const WindowActions &actions, WindowAction action) { return actions.test(int(action)); }

#endif
