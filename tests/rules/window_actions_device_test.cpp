// Which of the main window's actions the user may take in a state of the window.

#include "rules/window_actions.h"

#include <gtest/gtest.h>

namespace {

using A = WindowAction;

// A wrench on the line whose information never came (its read ended before it) is a wrench there:
// Read Again reads it, and LOAD and the factory reset are offered to say why they write nothing. One
// whose read the easy mode withholds until the PC is recognised as a terminal is not.
TEST(WindowActionsDevice, TheWrenchButtonsNeedAWrenchThatIsFree) {
  const struct {
    const char *name;
    bool connected, on_line, withheld, transfer, held, importing, allowed;
  } rows[] = {
      {"connected and idle", true, true, false, false, false, false, true},
      {"no wrench", false, false, false, false, false, false, false},
      {"a read or write runs", true, true, false, true, false, false, false},
      {"held by a save", true, true, false, false, true, false, false},
      {"the import of a read runs", true, true, false, false, false, true, false},
      {"on the line, its information unknown", false, true, false, false, false, false, true},
      {"on the line, its information unknown, a read runs", false, true, false, true, false, false, false},
      {"on the line, its information unknown, held", false, true, false, false, true, false, false},
      {"on the line, its read withheld for the terminal", false, true, true, false, false, false, false},
  };
  for (const auto &r : rows) {
    WindowState s;
    s.connected = r.connected;
    s.wrench_on_line = r.on_line;
    s.read_withheld = r.withheld;
    s.transfer_running = r.transfer;
    s.device_buttons_held = r.held;
    s.importing = r.importing;
    const WindowActions on = sensitive_actions(s);
    for (A a : {A::save_parameters, A::read_again, A::set_defaults}) EXPECT_EQ(allows(on, a), r.allowed) << r.name;
    // what a handler asks again after its question
    EXPECT_EQ(device_free(s), r.allowed) << r.name;
  }
}

TEST(WindowActionsDevice, MessagesAreDeletedWhileActiveAndSavedAfterADelete) {
  const struct {
    const char *name;
    bool connected, on_line, active_selected, edited, delete_on, save_on;
  } rows[] = {
      {"nothing selected", true, true, false, false, false, false},
      {"an active message selected", true, true, true, false, true, false},
      {"deleted, not saved", true, true, false, true, false, true},
      {"deleted, wrench gone", false, false, false, true, false, false},
      // its messages were never read: there is nothing of it to save them over
      {"deleted, the wrench on the line without its information", false, true, false, true, false, false},
  };
  for (const auto &r : rows) {
    WindowState s;
    s.connected = r.connected;
    s.wrench_on_line = r.on_line;
    s.active_message_selected = r.active_selected;
    s.messages_edited = r.edited;
    const WindowActions on = sensitive_actions(s);
    EXPECT_EQ(allows(on, A::delete_message), r.delete_on) << r.name;
    EXPECT_EQ(allows(on, A::save_messages), r.save_on) << r.name;
  }
}

// The user's requests to the wrench are refused (with a box) while a transfer or the restart that
// ends it runs; their buttons stay sensitive so that the refusal can be said.
TEST(WindowActionsDevice, UserRequestsGoOnlyWhileNoTransferOrRestartRuns) {
  const struct {
    const char *name;
    bool transfer, restart, takes;
  } rows[] = {
      {"idle", false, false, true},
      {"a read, write or upload runs", true, false, false},
      {"a restart is due", false, true, false},
  };
  for (const auto &r : rows) {
    WindowState s;
    s.connected = true;
    s.messages_edited = true;
    s.transfer_running = r.transfer;
    s.restart_due = r.restart;
    EXPECT_EQ(wrench_takes_user_request(s), r.takes) << r.name;
    const WindowActions on = sensitive_actions(s);
    for (A a : {A::save_messages, A::lock, A::unlock, A::locking_state}) EXPECT_TRUE(allows(on, a)) << r.name;
  }
}

}  // namespace
