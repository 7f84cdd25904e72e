// The results list's delete: only through a selected leaf, and never while a transfer or an import
// runs (their transaction would take the deletion).

#include "rules/window_actions.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowActionsResults, DeleteNeedsALeafAndAFreeDatabase) {
  struct Row {
    const char *what;
    bool usable, leaf, transfer, importing, on;
  } rows[] = {
      {"a leaf selected", true, true, false, false, true},
      {"nothing or only groups selected", true, false, false, false, false},
      {"a transfer runs", true, true, true, false, false},
      {"an import runs", true, true, false, true, false},
      {"no usable database", false, true, false, false, false},
  };
  for (const Row &r : rows) {
    WindowState s;
    s.database_usable = r.usable;
    s.results_leaf_selected = r.leaf;
    s.transfer_running = r.transfer;
    s.importing = r.importing;
    EXPECT_EQ(allows(sensitive_actions(s), WindowAction::delete_results), r.on) << r.what;
    EXPECT_EQ(database_writable(s), r.usable && !r.transfer && !r.importing) << r.what;
  }
}

}  // namespace
