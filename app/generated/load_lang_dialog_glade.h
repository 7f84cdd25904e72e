#ifndef NORVANE_APP_GENERATED_LOAD_LANG_DIALOG_GLADE_H
#define NORVANE_APP_GENERATED_LOAD_LANG_DIALOG_GLADE_H

#include <gtkmm/accelgroup.h>
#include <gtkmm/dialog.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

// Layout of the transfer window: title "data transfer", no buttons; a markup text, the warning not
// to remove the wrench and a progress bar. The window is on screen when the constructor returns.
class load_lang_dialog_glade : public Gtk::Dialog {
 protected:
  Glib::RefPtr<Gtk::AccelGroup> accel_group;
  load_lang_dialog_glade *window;

 public:
  Gtk::Label *text_label;
  Gtk::ProgressBar *progress_bar;

  load_lang_dialog_glade();
  ~load_lang_dialog_glade() override;
};

#endif
