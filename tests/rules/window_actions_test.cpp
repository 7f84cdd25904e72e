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

// What every state allows: the filter of the results and the Infrastruktur page's own buttons.
constexpr std::initializer_list<A> always = {A::show_filter,      A::hide_filter, A::reset_filter,
                                              A::back_to_assembly, A::lock,        A::unlock,
                                              A::locking_state};

struct Row {
  const char *what;
  WindowState state;
  std::initializer_list<A> allowed;  // besides `always`
};

WindowState connected(bool transfer) {
  WindowState s;
  s.database_usable = true;
  s.connected = true;
  s.transfer_running = transfer;
  return s;
}

WindowState selected(int WindowState::*rows, int count) {
  WindowState s;
  s.database_usable = true;
  s.*rows = count;
  return s;
}

// The import holds its transaction open while the window draws: nothing that writes the library.
WindowState importing_with_a_fastener_and_an_open_sequence() {
  WindowState s = selected(&WindowState::fasteners_selected, 1);
  s.sequence_open = true;
  s.importing = true;
  return s;
}

TEST(WindowActions, EachStateAllowsItsActions) {
  const Row rows[] = {
      {"nothing connected or selected", WindowState{}, {}},
      {"a wrench connected and idle", connected(false),
       {A::save_parameters, A::read_again, A::set_defaults, A::new_sequence, A::new_fastener, A::program_options}},
      {"a transfer running", connected(true), {}},
      {"an import running", importing_with_a_fastener_and_an_open_sequence(), {A::add_step}},
      {"wrench sequences selected (two rows move nowhere)",
       selected(&WindowState::wrench_sequences_selected, 2),
       {A::wrench_to_database, A::wrench_remove, A::new_sequence, A::new_fastener, A::program_options}},
      {"a library sequence selected", selected(&WindowState::database_sequences_selected, 1),
       {A::database_to_wrench, A::new_sequence, A::new_fastener, A::program_options}},
      {"a step selected", selected(&WindowState::steps_selected, 1), {A::step_up, A::step_down, A::remove_step, A::new_sequence, A::new_fastener, A::program_options}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const WindowActions expected = set_of(always) | set_of(row.allowed);
    EXPECT_EQ(sensitive_actions(row.state), expected)
        << "got " << names(sensitive_actions(row.state)) << "expected " << names(expected);
  }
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
          ever |= sensitive_actions(s);
        }
  for (int i = 0; i < window_action_count; ++i)
    EXPECT_EQ(ever.test(i), A(i) != A::database_location) << "action " << i;
}

}  // namespace
