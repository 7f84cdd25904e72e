#ifndef NORVANE_APP_GENERATED_CELLCOMBO_GLADE_H
#define NORVANE_APP_GENERATED_CELLCOMBO_GLADE_H

// Layout of the cell chooser: the search combo over the cells, and beside it the button that creates
// a cell from the typed name (insensitive at first).

#include "widgets/SearchComboContent3.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/tooltips.h>

#include <memory>

class CellCombo_glade : public Gtk::HBox {
 public:
  // Whether the user's input may reach a handler now; the layout alone refuses nothing.
  virtual bool input_allowed() const { return true; }

 protected:
  Gtk::Tooltips tooltips;
  std::unique_ptr<SearchComboContent3<int64_t>> combo;
  Gtk::Button *new_cell_button;

  CellCombo_glade();

  virtual void on_combo_activate() = 0;
  virtual void on_combo_search(int *more, int context) = 0;
  virtual void on_new_cell_clicked() = 0;
};

#endif
