#ifndef NORVANE_APP_CV_EASY_H
#define NORVANE_APP_CV_EASY_H

// The easy-mode frame, page 1 of the main window's top notebook, home of the terminal's assembly
// slot. The slot is not built: the frame is built insensitive and not shown, recognises no
// terminal, ignores the wrench's connect and disconnect, and runs no slot.

#include "app/generated/glade_shared_data.h"

#include <gtkmm/frame.h>

class main_corvan;

class cv_easy : public Gtk::Frame {
 public:
  explicit cv_easy(glade_shared_data *shared_data);

  // Whether the terminal is known; false here, so the window makes the frame insensitive.
  bool recognise_terminal(main_corvan *window);
  // The id of the running slot's step (0 when none runs) and whether one runs.
  bool get_slot_id(int &slot_id) const;
  void device_connected() {}
  void device_disconnected() {}

  bool terminal_valid = false;
};

#endif
