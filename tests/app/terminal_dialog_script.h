#ifndef NORVANE_TESTS_APP_TERMINAL_DIALOG_SCRIPT_H
#define NORVANE_TESTS_APP_TERMINAL_DIALOG_SCRIPT_H

// Plays the operator at the new-terminal dialog: each time the dialog runs (it is modal only while
// it runs), the next step of the script acts on the real dialog from inside that run, as the user:
// through the user_input.h helpers, which it needs included before it.

#include "app/CellCombo.h"
#include "app/new_terminal_dialog.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using DialogStep = std::function<void(new_terminal_dialog &)>;

// Types the name over the one there and presses Save.
inline DialogStep save_as(const std::string &name) {
  return [name](new_terminal_dialog &d) {
    user::replace_text(*d.name_entry, name);
    user::click(*d.save_button);
  };
}
// Clicks the dialog's Cancel button.
inline DialogStep click_cancel() {
  return [](new_terminal_dialog &d) {
    for (Gtk::Widget *button : d.get_action_area()->get_children())
      if (gtk_dialog_get_response_for_widget(d.gobj(), button->gobj()) == Gtk::RESPONSE_CANCEL)
        return user::click(dynamic_cast<Gtk::Button &>(*button));
    ADD_FAILURE() << "the dialog has no Cancel button";
  };
}
// Presses Escape, which closes the dialog as its window's close box does.
inline DialogStep press_escape() {
  return [](new_terminal_dialog &d) { user::press_escape(*d.name_entry); };
}

class DialogScript {
 public:
  explicit DialogScript(std::vector<DialogStep> steps) : steps_(std::move(steps)) {
    poll_ = Glib::signal_timeout().connect(
        [this] {
          for (Gtk::Window *w : Gtk::Window::list_toplevels()) {
            auto *dialog = dynamic_cast<new_terminal_dialog *>(w);
            if (dialog && dialog->get_modal() && dialog->is_visible() && runs_ < steps_.size()) {
              ++runs_;
              steps_[runs_ - 1](*dialog);
              // a run that the script does not answer ends as closed, so no test hangs
            } else if (dialog && dialog->get_modal() && dialog->is_visible()) {
              ++runs_;
              dialog->response(Gtk::RESPONSE_DELETE_EVENT);
            }
          }
          return true;
        },
        20);
  }
  ~DialogScript() { poll_.disconnect(); }
  // How often the dialog ran.
  size_t runs() const { return runs_; }

 private:
  std::vector<DialogStep> steps_;
  size_t runs_ = 0;
  sigc::connection poll_;
};

}  // namespace

#endif
