#ifndef NORVANE_TESTS_APP_CELL_COMBO_PARTS_H
#define NORVANE_TESTS_APP_CELL_COMBO_PARTS_H

// The widgets inside a cell chooser, as a user reaches them: its search field's entry and arrow and
// the create button (the chooser's last child); a cell chosen as the user chooses it; and what a
// search field offers.

#include "app/CellCombo.h"

#include <gtkmm/entry.h>

#include <string>
#include <vector>

#include "user_input.h"

namespace {

inline Gtk::Entry &entry_of(CellCombo &chooser) { return user::entry_of(chooser.get_combo()); }
inline Gtk::Button &arrow_of(CellCombo &chooser) { return user::arrow_of(chooser.get_combo()); }
inline Gtk::Button &new_button_of(CellCombo &chooser) {
  const std::vector<Gtk::Widget *> children = chooser.get_children();
  return *dynamic_cast<Gtk::Button *>(children.back());
}
inline void choose_cell(CellCombo &chooser, const std::string &name) { user::choose_by_typing(chooser.get_combo(), name); }
// The texts a search field's entry offers now, in list order.
inline std::vector<std::string> choices_of(Gtk::Entry &entry) {
  std::vector<std::string> texts;
  for (const Gtk::TreeRow &row : entry.get_completion()->get_model()->children()) {
    Glib::ustring text;
    row.get_value(0, text);
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

#endif
