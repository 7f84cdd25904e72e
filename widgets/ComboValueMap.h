#ifndef NORVANE_WIDGETS_COMBOVALUEMAP_H
#define NORVANE_WIDGETS_COMBOVALUEMAP_H

// A text combo box that stands for values of another kind: it shows the texts of a map in key order
// (as toolkit_text shows them),
// and the program sets and reads the choice by key, never by row number or text. The map must not
// change after fill(). Keys compare with == (a float key matches only the exactly equal value);
// K{} is the key of "nothing chosen" (0, 0.0 or the empty text), which the key alone does not tell
// apart from an entry with that key.

#include "widgets/toolkit_text.h"

#include <glibmm/ustring.h>
#include <gtkmm/comboboxtext.h>

#include <map>

template <class K> struct ComboValueMap {
  using Map = std::map<K, Glib::ustring>;

  // The map's texts in key order; no row is active afterwards.
  static void fill(Gtk::ComboBoxText &combo, const Map &map) {
    combo.clear_items();
    for (const auto &entry : map) combo.append_text(toolkit_text(entry.second.raw()));
  }

  // The key at the active row; K{} when no row is active or the map has no entry there.
  static K get_active_key(const Gtk::ComboBox &combo, const Map &map) {
    int row = combo.get_active_row_number();
    if (row < 0) return K{};
    for (const auto &entry : map)
      if (row-- == 0) return entry.first;
    return K{};
  }

  // Activates the row of the first entry whose key equals `key`, none (-1) when no entry does.
  // "changed" is emitted only when the active row changes.
  static void set_active_key(Gtk::ComboBox &combo, const Map &map, const K &key) {
    int row = 0;
    for (const auto &entry : map) {
      if (entry.first == key) break;
      ++row;
    }
    combo.set_active(row < int(map.size()) ? row : -1);
  }
};

#endif
