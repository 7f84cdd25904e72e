#ifndef NORVANE_APP_GENERATED_NEW_TERMINAL_DIALOG_GLADE_H
#define NORVANE_APP_GENERATED_NEW_TERMINAL_DIALOG_GLADE_H

// Layout of the dialog that registers an unknown terminal: its name, and a fixed cell or none.
// Cancel answers RESPONSE_CANCEL, Save RESPONSE_OK.

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/radiobutton.h>

class CellCombo;

class new_terminal_dialog_glade : public Gtk::Dialog {
 public:
  Gtk::Button *save_button;
  Gtk::RadioButton *fixed_cell_radio;
  Gtk::RadioButton *cell_by_selection_radio;
  CellCombo *cell_combo;
  Gtk::Entry *name_entry;

 protected:
  new_terminal_dialog_glade();
  virtual void on_save_clicked() = 0;
};

#endif
