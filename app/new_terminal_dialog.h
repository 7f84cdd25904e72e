#ifndef NORVANE_APP_NEW_TERMINAL_DIALOG_H
#define NORVANE_APP_NEW_TERMINAL_DIALOG_H

// Asks for the name and the fixed cell of a terminal that is not registered yet. It stores nothing:
// the recognition reads the name entry and get_cell after a run, and may run it again.

#include "app/generated/new_terminal_dialog_glade.h"
#include "datastore/infrastructure_store.h"

class new_terminal_dialog : public new_terminal_dialog_glade {
 public:
  new_terminal_dialog() = default;
  // The chosen or created cell; id 0 for "cell by selection" or no choice.
  CellRecord get_cell() const;
  // "fixed to cell" with text in the chooser that is no cell (typed, not chosen or created): the
  // terminal would be stored with no cell while the dialog shows one.
  bool cell_typed_not_chosen() const;

 protected:
  void on_save_clicked() override;
};

#endif
