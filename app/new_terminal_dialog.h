#ifndef NORVANE_APP_NEW_TERMINAL_DIALOG_H
#define NORVANE_APP_NEW_TERMINAL_DIALOG_H

// Asks for the name and the fixed cell of a terminal that is not registered yet. It stores nothing:
// the recognition reads the name entry and get_cell after a run, and may run it again.

#include "app/generated/new_terminal_dialog_glade.h"
#include "datastore/infrastructure_store.h"
#include "rules/unchosen_text.h"

#include <vector>

class new_terminal_dialog : public new_terminal_dialog_glade {
 public:
  new_terminal_dialog() = default;
  // The chosen or created cell; id 0 for "cell by selection" or no choice.
  CellRecord get_cell() const;
  // The chooser as the box that refuses its text names it, while "fixed to cell" is chosen: text
  // that is no cell (typed or edited, not chosen or created) would register the terminal with no
  // cell while the dialog shows one.
  std::vector<ShownField> shown_cell() const;

 protected:
  void on_save_clicked() override;
};

#endif
