#ifndef NORVANE_APP_GENERATED_CV_EASY_GLADE_H
#define NORVANE_APP_GENERATED_CV_EASY_GLADE_H

// Layout of the easy-mode frame: the title "Assembly Slots", a toolbar with the preferences button
// at its right end, and the assembly slot below. Built insensitive; the frame itself is left to its
// window to show.

#include "app/generated/glade_shared_data.h"

#include <gtkmm/frame.h>
#include <gtkmm/toolbutton.h>

class assembly_slot;

class cv_easy_glade : public Gtk::Frame {
 public:
  Gtk::ToolButton *preferences_button;
  assembly_slot *slot;

 protected:
  explicit cv_easy_glade(glade_shared_data *shared_data);
  virtual void on_preferences_clicked() = 0;
};

#endif
