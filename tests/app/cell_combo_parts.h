#ifndef NORVANE_TESTS_APP_CELL_COMBO_PARTS_H
#define NORVANE_TESTS_APP_CELL_COMBO_PARTS_H

// The widgets inside a cell chooser, as a user reaches them: the combo's entry and arrow (its first
// and last child) and the create button (the chooser's last child); and a cell chosen as the user
// chooses it.

#include "app/CellCombo.h"

#include <gtkmm/entry.h>

#include <string>
#include <vector>

#include "user_input.h"

namespace {

inline Gtk::Widget *nth_child(Gtk::Container &box, bool last) {
  const std::vector<Gtk::Widget *> children = box.get_children();
  return last ? children.back() : children.front();
}
inline Gtk::Entry &entry_of(CellCombo &chooser) {
  return *dynamic_cast<Gtk::Entry *>(nth_child(chooser.get_combo(), false));
}
inline Gtk::Button &arrow_of(CellCombo &chooser) {
  return *dynamic_cast<Gtk::Button *>(nth_child(chooser.get_combo(), true));
}
inline Gtk::Button &new_button_of(CellCombo &chooser) { return *dynamic_cast<Gtk::Button *>(nth_child(chooser, true)); }
// The user types the cell's name over the entry's text (each key searches) and presses Enter, which
// chooses the row offered alone, else the row equal to the text.
inline void choose_cell(CellCombo &chooser, const std::string &name) {
  user::replace_text(entry_of(chooser), name);
  user::press_enter(entry_of(chooser));
}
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
