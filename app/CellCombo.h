#ifndef NORVANE_APP_CELLCOMBO_H
#define NORVANE_APP_CELLCOMBO_H

// The one cell chooser: search a cell by name, choose it, or create it from the typed name. Database
// errors leave its handlers; the program's exception handler shows them.

#include "app/generated/CellCombo_glade.h"
#include "datastore/infrastructure_store.h"

#include <functional>
#include <map>
#include <string>

class SearchRows;

class CellCombo : public CellCombo_glade {
 public:
  CellCombo();
  ~CellCombo() override;

  // The cell chosen, created or set, while the chooser shows it; the empty record once its text is
  // anything else (typed, edited).
  CellRecord get_value() const { return value.id && combo->current_value() == value.id ? value : CellRecord(); }
  bool has_value() const { return get_value().id != 0; }
  // What the chooser shows: the value's name, or text typed that is no cell yet.
  std::string entry_text() const { return combo->entry_text(); }
  // Takes the record; a listed id is chosen in the combo (value_chosen runs), id 0 clears it. The
  // chooser holds a cell only while it shows one.
  void set_value(const CellRecord &cell);
  void hide_new_button() { new_cell_button->hide(); }
  // Its value is the cell as the chooser read it: the writes that store its id compare it
  // (cell_as_shown). Users connect to its value_chosen to learn of a choice.
  SearchComboContent3<int64_t> &get_combo() { return *combo; }

  // The say of the page or slot it sits on; none: always.
  std::function<bool()> owner_allows;
  bool input_allowed() const override { return !owner_allows || owner_allows(); }
  // Told after a cell was created here; none: nobody is.
  std::function<void()> cell_added;

 protected:
  void on_combo_activate() override;
  void on_combo_search(int *more, int context) override;
  void on_new_cell_clicked() override;

 private:
  CellRecord value;
  std::unique_ptr<SearchRows> search_rows;
  // The names of the cells the search offers, as read.
  std::map<int64_t, std::string> offered;
};

#endif
