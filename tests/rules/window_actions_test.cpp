// The main window's one sensitivity rule: which actions a state allows, and that the location button,
// whose handler is not written, is never offered.

#include "rules/window_actions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using A = WindowAction;

WindowActions set_of(std::initializer_list<A> allowed) {
  WindowActions on;
  for (A action : allowed) on.set(int(action));
  return on;
}

std::string names(const WindowActions &actions) {
  std::string text;
  for (int i = 0; i < window_action_count; ++i)
    if (actions.test(i)) text += std::to_string(i) + " ";
  return text;
}

// What every state without an import allows: the filter of the results, the Infrastruktur page's own
// buttons, the language combos and regrouping the lists that store their layout.
constexpr std::initializer_list<A> always = {A::show_filter,      A::hide_filter,      A::reset_filter,
                                              A::back_to_assembly, A::lock,             A::unlock,
                                              A::locking_state,    A::program_language, A::wrench_language,
                                              A::stored_list_layout};

struct Row {
  const char *what;
  WindowState state;
  std::initializer_list<A> allowed;  // besides `always`
};

WindowState connected(bool transfer) {
  WindowState s;
  s.database_usable = true;
  s.connected = true;
  s.wrench_on_line = true;
  s.transfer_running = transfer;
  return s;
}

// A wrench whose read ended before its information came, or whose read waits for the PC to be
// recognised as a terminal.
WindowState on_the_line(bool withheld) {
  WindowState s;
  s.database_usable = true;
  s.wrench_on_line = true;
  s.read_withheld = withheld;
  return s;
}

WindowState recognised_terminal() {
  WindowState s;
  s.terminal_recognised = true;
  return s;
}

WindowState selected(int WindowState::*rows, int count) {
  WindowState s;
  s.database_usable = true;
  s.*rows = count;
  return s;
}


TEST(WindowActions, EachStateAllowsItsActions) {
  const Row rows[] = {
      {"nothing connected or selected", WindowState{}, {}},
      // No wrench is read for the slot of a PC not recognised as a terminal.
      {"the PC recognised as a terminal", recognised_terminal(), {A::assembly_slot}},
      {"a wrench connected and idle", connected(false),
       {A::save_parameters, A::read_again, A::set_defaults, A::new_sequence, A::new_fastener, A::program_options,
        A::infrastructure_setup}},
      {"a transfer running", connected(true), {A::infrastructure_setup}},
      {"a wrench on the line, its information unknown", on_the_line(false),
       {A::save_parameters, A::read_again, A::set_defaults, A::new_sequence, A::new_fastener, A::program_options,
        A::infrastructure_setup}},
      {"a wrench on the line, its read withheld for the terminal", on_the_line(true),
       {A::new_sequence, A::new_fastener, A::program_options, A::infrastructure_setup}},
      {"wrench sequences selected (two rows move nowhere)",
       selected(&WindowState::wrench_sequences_selected, 2),
       {A::wrench_to_database, A::wrench_remove, A::new_sequence, A::new_fastener, A::program_options,
        A::infrastructure_setup}},
      {"a library sequence selected", selected(&WindowState::database_sequences_selected, 1),
       {A::database_to_wrench, A::new_sequence, A::new_fastener, A::program_options, A::infrastructure_setup}},
      {"a step selected", selected(&WindowState::steps_selected, 1), {A::step_up, A::step_down, A::remove_step, A::new_sequence, A::new_fastener, A::program_options,
        A::infrastructure_setup}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const WindowActions expected = set_of(always) | set_of(row.allowed);
    EXPECT_EQ(sensitive_actions(row.state), expected)
        << "got " << names(sensitive_actions(row.state)) << "expected " << names(expected);
  }
}

// The import stores results while the window takes the user's input. With everything else that opens
// an action, only what stays in the window's own memory is offered: nothing that reaches the import's
// transaction, the conversation or the language database.
TEST(WindowActions, AnImportOffersOnlyWhatReachesNeitherTheDatabaseNorTheWrenchNorALanguage) {
  WindowState s = connected(false);
  s.wrench_sequences_selected = s.database_sequences_selected = s.steps_selected = s.fasteners_selected = 1;
  s.active_message_selected = s.messages_edited = true;
  s.sequence_open = s.sequence_steps_changed = s.results_leaf_selected = true;
  s.terminal_recognised = true;
  const WindowActions without_import = sensitive_actions(s);
  s.importing = true;
  const WindowActions expected = set_of({A::show_filter, A::hide_filter, A::reset_filter, A::step_up, A::step_down,
                                         A::remove_step, A::add_step, A::delete_message});
  EXPECT_EQ(sensitive_actions(s), expected) << "got " << names(sensitive_actions(s));
  EXPECT_EQ(without_import | expected, without_import);
  EXPECT_FALSE(database_writable(s));
  EXPECT_FALSE(device_free(s));
}

TEST(WindowActions, EveryActionButTheLocationIsOfferedInSomeState) {
  WindowActions ever;
  for (bool connected : {false, true})
    for (bool transfer : {false, true})
      for (int selected : {0, 1, 3})
        for (bool open : {false, true}) {
          WindowState s;
          s.database_usable = true;
          s.connected = connected;
          s.transfer_running = transfer;
          s.wrench_sequences_selected = s.database_sequences_selected = s.steps_selected = selected;
          s.fasteners_selected = selected;
          s.sequence_open = open;
          // the page flags that open their own actions
          s.active_message_selected = s.messages_edited = selected > 0;
          s.sequence_steps_changed = s.results_leaf_selected = open;
          s.wrench_row_above = s.wrench_row_below = open;
          s.terminal_recognised = open;
          ever |= sensitive_actions(s);
        }
  for (int i = 0; i < window_action_count; ++i)
    EXPECT_EQ(ever.test(i), A(i) != A::database_location) << "action " << i;
}

}  // namespace
