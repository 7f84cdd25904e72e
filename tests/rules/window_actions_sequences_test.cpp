// When the sequence editor's actions are allowed.

#include "rules/window_actions.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowActionsSequences, EditorActionsFollowTheOpenSequenceAndTheChosenRows) {
  using A = WindowAction;
  struct Case {
    const char *what;
    WindowState state;
    A action;
    bool allowed;
  };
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
  const Case cases[] = {
      {"new with a usable database", usable, A::new_sequence, true},
      {"new without", WindowState{}, A::new_sequence, false},
      {"copy with nothing open", usable, A::copy_sequence, false},
      {"copy of an open sequence", open, A::copy_sequence, true},
      {"delete of an open sequence", open, A::delete_sequence, true},
      {"delete with nothing open", usable, A::delete_sequence, false},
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
  for (const Case &c : cases) {
    EXPECT_TRUE(window_action_built(c.action)) << c.what;
    EXPECT_EQ(allows(sensitive_actions(c.state), c.action), c.allowed) << c.what;
  }
}

}  // namespace
