#ifndef NORVANE_APP_GENERATED_JOINTS_EDIT_GLADE_H
#define NORVANE_APP_GENERATED_JOINTS_EDIT_GLADE_H

#include "app/generated/glade_shared_data.h"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>

class torque_settings_dialog;

// Layout of the fastener edit dialog: title "joints edit", the fastener panel, Cancel (-6) and Save
// (-5, insensitive at first). The dialog is on screen when the constructor returns; the panel goes
// with it.
class joints_edit_glade : public Gtk::Dialog {
 public:
  joints_edit_glade();
  joints_edit_glade(const joints_edit_glade &) = delete;
  joints_edit_glade &operator=(const joints_edit_glade &) = delete;

  Gtk::Button *cancel_button;
  Gtk::Button *save_button;
  torque_settings_dialog *panel;

 protected:
  virtual void on_save_clicked() {}

  glade_shared_data shared_data;
};

#endif
