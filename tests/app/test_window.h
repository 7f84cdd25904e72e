// The main window of a window test: built as the program builds it, its idle step in the test's
// hands, and the parts of it a test reads opened up. A test that must stand in for one of its host
// calls derives from it and overrides only that call.
#ifndef NORVANE_TESTS_APP_TEST_WINDOW_H
#define NORVANE_TESTS_APP_TEST_WINDOW_H

#include "app/MyMessage.h"
#include "app/main_window/main_corvan.h"

#include <functional>
#include <string>

#include "gui_support.h"

class TestWindow : public main_corvan {
 public:
  using main_corvan::main_corvan;
  using main_corvan::current_sequence_id;
  using main_corvan::device_buttons_held;
  using main_corvan::importing;
  using main_corvan::key_messages;
  using main_corvan::machine;
  using main_corvan::on_delete_message_clicked;
  using main_corvan::on_delete_sequence_clicked;
  using main_corvan::on_read_again_clicked;
  using main_corvan::on_remove_step_clicked;
  using main_corvan::on_save_messages_clicked;
  using main_corvan::on_save_parameters_clicked;
  using main_corvan::on_set_to_defaults_clicked;
  using main_corvan::on_step_down_clicked;
  using main_corvan::on_step_up_clicked;
  using main_corvan::selected_fastener_id;
  using main_corvan::selected_fastener_results;
  using main_corvan::selected_fastener_sequences;

  // Run at each idle step, before the conversation's own step.
  std::function<void()> step;
  int steps = 0;
  // The conversation runs for real: the test's wrench (or the port where none is) is on the other end
  // of the link. Off, the idle step only counts.
  bool talk = false;
  // The idle handler keeps the loop busy for good: a test stops it before it waits for the loop to
  // run dry.
  void stop_idle() { idle_connection.disconnect(); }
  // Connects it again as the window connected it, for a test that stopped it only for a while.
  void resume_idle() {
    if (!idle_connection.connected()) connect_idle();
  }

 protected:
  void step_conversation() override {
    ++steps;
    if (step) step();
    if (talk) main_corvan::step_conversation();
  }
};

// The screen with the error box `text` over `window`, as the program shows it where a test's answerer
// took the box, written to build/screenshots/<name>.png.
inline void screenshot_with_box(const std::string &name, Gtk::Window &window, const std::string &text) {
  MyMessage box(window, text, Gtk::MESSAGE_ERROR);
  box.show();
  EXPECT_TRUE(gui::wait_until([&] { return box.is_mapped(); }, 5000)) << name;
  EXPECT_FALSE(gui::screenshot(name).empty()) << name;
  box.hide();
}

#endif
