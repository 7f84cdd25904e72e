// When the sequence editor's actions, the Home page's actions on the wrench's sequences and the
// program options are allowed.

#include "rules/window_actions.h"

#include <gtest/gtest.h>

namespace {

using A = WindowAction;

// One check: the window state, the action asked about and whether sensitive_actions must offer it;
// `what` labels the failure.
struct Case {
  const char *what;
  WindowState state;
  A action;
  bool allowed;
};

// Takes the array by reference so its length N is deduced. A failing case is reported with its
// `what` and the loop goes on, so one run shows every wrong case.
template <std::size_t N> void check(const Case (&cases)[N]) {
  for (const Case &c : cases) {
    EXPECT_EQ(allows(sensitive_actions(c.state), c.action), c.allowed) << c.what;
  }
}

TEST(WindowActionsSequences, EditorActionsFollowTheOpenSequenceAndTheChosenRows) {
  // Each state is a copy of `usable` or `open` with one or two flags changed, so a case's result
  // hangs on the flags that differ.
  WindowState usable;
  usable.database_usable = true;
  WindowState open = usable;
  open.sequence_open = true;
  WindowState open_with_fastener = open;
  open_with_fastener.fasteners_selected = 2;
  WindowState fastener_only = usable;
  fastener_only.fasteners_selected = 1;
  WindowState changed = open;
  changed.sequence_steps_changed = true;
  WindowState step = open;
  step.steps_selected = 1;
  WindowState started = usable;
  started.sequence_new = true;
  // Differs from `open` only by a running import, and `open_unusable` only by the database; both
  // must close the name field that `open` leaves offered.
  WindowState open_importing = open;
  open_importing.importing = true;
  WindowState open_unusable = open;
  open_unusable.database_usable = false;
  // New needs only a usable database. Copy, delete and name need an open sequence; name also opens
  // for a just-started one. Save needs changed steps, add needs an open sequence and a chosen
  // fastener, and up, down and remove need a chosen step.
  const Case cases[] = {
      {"new with a usable database", usable, A::new_sequence, true},
      {"new without", WindowState{}, A::new_sequence, false},
      {"copy with nothing open", usable, A::copy_sequence, false},
      {"copy of an open sequence", open, A::copy_sequence, true},
      {"delete of an open sequence", open, A::delete_sequence, true},
      {"delete with nothing open", usable, A::delete_sequence, false},
      {"name of an open sequence, unchanged", open, A::sequence_name, true},
      {"name of a new sequence", started, A::sequence_name, true},
      {"name with nothing open", usable, A::sequence_name, false},
      {"name while an import holds the database", open_importing, A::sequence_name, false},
      {"name without a usable database", open_unusable, A::sequence_name, false},
      {"name with a step chosen", step, A::sequence_name, true},
      {"save unchanged", open, A::save_sequence, false},
      {"save changed", changed, A::save_sequence, true},
      {"add without a fastener", open, A::add_step, false},
      {"add without an open sequence", fastener_only, A::add_step, false},
      {"add", open_with_fastener, A::add_step, true},
      {"up without a step", open, A::step_up, false},
      {"up", step, A::step_up, true},
      {"down", step, A::step_down, true},
      {"remove", step, A::remove_step, true},
  };
  // Every case is compared on its own, so a missed flag fails only the cases that test it.
  check(cases);
}

TEST(WindowActionsWrench, WrenchListActionsFollowTheChosenRowsAndStopDuringATransfer) {
  WindowState usable;
  usable.database_usable = true;
  // One chosen row with rows both above and below it, so both moves are open; `first_row` and
  // `last_row` each clear one side.
  WindowState wrench_row = usable;
  wrench_row.wrench_sequences_selected = 1;
  wrench_row.wrench_row_above = wrench_row.wrench_row_below = true;
  WindowState first_row = wrench_row;
  first_row.wrench_row_above = false;
  WindowState last_row = wrench_row;
  last_row.wrench_row_below = false;
  // Two chosen rows cannot be moved, but they can still be removed.
  WindowState two_rows = wrench_row;
  two_rows.wrench_sequences_selected = 2;
  // The `reading` states add a running transfer to a state that otherwise offers the action; each
  // wrench-list action, adding from the library and the options must then close.
  WindowState wrench_row_reading = wrench_row;
  wrench_row_reading.transfer_running = true;
  WindowState library_row = usable;
  library_row.database_sequences_selected = 2;
  WindowState library_row_reading = library_row;
  library_row_reading.transfer_running = true;
  WindowState reading = usable;
  reading.transfer_running = true;
  // From the first shown row only down stays offered, and from the last only up.
  const Case cases[] = {
      {"up without a row", usable, A::wrench_up, false},
      {"up", wrench_row, A::wrench_up, true},
      {"down", wrench_row, A::wrench_down, true},
      {"up from the first shown row", first_row, A::wrench_up, false},
      {"down from the first shown row", first_row, A::wrench_down, true},
      {"down from the last shown row", last_row, A::wrench_down, false},
      {"up from the last shown row", last_row, A::wrench_up, true},
      {"up with two rows", two_rows, A::wrench_up, false},
      {"down with two rows", two_rows, A::wrench_down, false},
      {"remove two rows", two_rows, A::wrench_remove, true},
      {"remove", wrench_row, A::wrench_remove, true},
      {"copy to the library", wrench_row, A::wrench_to_database, true},
      {"up while reading", wrench_row_reading, A::wrench_up, false},
      {"remove while reading", wrench_row_reading, A::wrench_remove, false},
      {"copy while reading", wrench_row_reading, A::wrench_to_database, false},
      {"add without a library row", usable, A::database_to_wrench, false},
      {"add", library_row, A::database_to_wrench, true},
      {"add while reading", library_row_reading, A::database_to_wrench, false},
      {"options", usable, A::program_options, true},
      {"options while reading", reading, A::program_options, false},
      {"options without a database", WindowState{}, A::program_options, false},
  };
  // A failure is named by the case's `what` text.
  check(cases);
}

}  // namespace
