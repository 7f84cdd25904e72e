#ifndef NORVANE_TESTS_APP_CELL_COMBO_PARTS_H
#define NORVANE_TESTS_APP_CELL_COMBO_PARTS_H

// The widgets inside a cell chooser, as a user reaches them: the combo's entry and arrow (its first
// and last child) and the create button (the chooser's last child).

#include "app/CellCombo.h"

#include <gtkmm/entry.h>

#include <string>
#include <vector>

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
