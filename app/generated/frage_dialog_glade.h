#ifndef NORVANE_APP_GENERATED_FRAGE_DIALOG_GLADE_H
#define NORVANE_APP_GENERATED_FRAGE_DIALOG_GLADE_H

#include <gtkmm/accelgroup.h>
#include <gtkmm/dialog.h>
#include <gtkmm/label.h>

// Layout of the yes/no question box: title "attention", a label, buttons No (-9) and Yes (-8).
// The box is on screen when the constructor returns.
class frage_dialog_glade : public Gtk::Dialog {
 protected:
  Glib::RefPtr<Gtk::AccelGroup> accel_group;
  Gtk::Label *question_label;

 public:
  frage_dialog_glade();
};

#endif
