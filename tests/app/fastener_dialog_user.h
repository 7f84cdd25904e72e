// The user of the fastener dialog in a window test: acts in each run of the dialog once it is on
// screen. Include it after gui_support.h.
#ifndef NORVANE_TESTS_APP_FASTENER_DIALOG_USER_H
#define NORVANE_TESTS_APP_FASTENER_DIALOG_USER_H

#include "app/joints_edit.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Plays the user in the next fastener dialog once it is on screen, and in each run of it after, one
// act a run; fails the test when one does not come.
class DialogUser {
 public:
  explicit DialogUser(std::function<void(joints_edit &)> act) : DialogUser(std::vector{std::move(act)}) {}
  explicit DialogUser(std::vector<std::function<void(joints_edit &)>> acts) : acts_(std::move(acts)) {
    connection_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &DialogUser::look), 20);
  }
  ~DialogUser() { connection_.disconnect(); }
  bool acted = false;
  size_t runs = 0;

 private:
  bool look() {
    for (Gtk::Window *w : Gtk::Window::list_toplevels()) {
      auto *dialog = dynamic_cast<joints_edit *>(w);
      if (!dialog || !dialog->is_visible()) continue;
      acted = true;
      ticks_ = 0;
      // A save or cancel ends this run; the timer comes back only inside the next one.
      acts_[runs++](*dialog);
      return runs < acts_.size();
    }
    if (++ticks_ < 500) return true;
    ADD_FAILURE() << "no fastener dialog came up";
    return false;
  }
  std::vector<std::function<void(joints_edit &)>> acts_;
  sigc::connection connection_;
  int ticks_ = 0;
};

}  // namespace

#endif
