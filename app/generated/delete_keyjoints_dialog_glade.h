#ifndef NORVANE_APP_GENERATED_DELETE_KEYJOINTS_DIALOG_GLADE_H
#define NORVANE_APP_GENERATED_DELETE_KEYJOINTS_DIALOG_GLADE_H

#include <gtkmm/dialog.h>
#include <gtkmm/label.h>

// Layout of the question after a read: title "delete joints on device", a markup label, buttons
// No (-9) and Yes (-8). The dialog is on screen when the constructor returns.
class delete_keyjoints_dialog_glade : public Gtk::Dialog {
 public:
  delete_keyjoints_dialog_glade();

  Gtk::Label *question_label;
};

#endif
