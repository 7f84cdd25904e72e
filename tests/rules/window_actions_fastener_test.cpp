// When the fastener library's actions, and adding a chosen fastener to a sequence, are open to the user.

#include "rules/window_actions.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowActionsFasteners, FollowTheDatabaseAndTheChosenFastener) {
  using A = WindowAction;
  struct Case {
    const char *what;
    bool usable;
    int fasteners;
    bool sequence_open;
    bool create, change;
  } cases[] = {
      {"nothing chosen", true, 0, false, true, false},
      {"one fastener chosen", true, 1, false, true, true},
      {"several chosen", true, 3, true, true, true},
      {"database not usable", false, 1, false, false, false},
  };
  for (const Case &c : cases) {
    WindowState s;
    s.database_usable = c.usable;
    s.fasteners_selected = c.fasteners;
    s.sequence_open = c.sequence_open;
    const WindowActions on = sensitive_actions(s);
    EXPECT_EQ(allows(on, A::new_fastener), c.create) << c.what;
    for (A a : {A::copy_fastener, A::edit_fastener, A::delete_fastener})
      EXPECT_EQ(allows(on, a), c.change) << c.what << " " << int(a);
    // Adding a step is the sequence editor's: never without an open sequence.
    EXPECT_EQ(allows(on, A::add_step), c.sequence_open && c.fasteners > 0) << c.what;
  }
}

}  // namespace
