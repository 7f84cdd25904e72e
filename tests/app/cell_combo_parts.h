#ifndef NORVANE_TESTS_APP_CELL_COMBO_PARTS_H
#define NORVANE_TESTS_APP_CELL_COMBO_PARTS_H

// The widgets inside a cell chooser, as a user reaches them: the combo's entry and arrow (its first
// and last child) and the create button (the chooser's last child).

#include "app/CellCombo.h"

#include <gtkmm/entry.h>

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

}  // namespace

#endif
