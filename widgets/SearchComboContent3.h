#ifndef NORVANE_WIDGETS_SEARCHCOMBOCONTENT3_H
#define NORVANE_WIDGETS_SEARCHCOMBOCONTENT3_H

// A search combo whose rows carry a value (an integer, such as a row id, or a text), and which
// gives the value of the row chosen only while the entry shows that row's text (shows_choice): a text
// the user types or edits has no value until a row of its search is chosen. Made for T = int,
// T = int64_t and T = std::string.

#include "widgets/SearchCombo3.h"

#include <string>
#include <type_traits>

template <class T>
class SearchComboContent3 : public Gtk::SearchCombo3 {
 public:
  struct Columns : public Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> text;
    Gtk::TreeModelColumn<T> value;
    Columns() {
      add(text);
      add(value);
    }
  };
  // one record for every combo of a value type
  static const Columns cols_t;

  SearchComboContent3() : Gtk::SearchCombo3(&cols_t) {}

  void add_choice(const std::string &text, const T &value) {
    const Gtk::TreeModel::iterator row = append_list_row(text);
    row->set_value(cols_t.value, value);
  }
  // Shows a text and value without a search; they need not be in the list.
  void show_value(const std::string &text, const T &value) {
    current = value;
    put_text(text);
  }
  void clear_value() {
    current = T();
    clear_choice();
  }
  // The value the field shows: T() while its entry shows anything but the chosen row's text. The one
  // road to the value, so no action takes a row the field no longer shows.
  T current_value() const { return shows_choice() ? current : T(); }

  // Chooses the first row carrying value, after a search for the whole list when the list holds
  // none (it may hold what a typed text found); false (and nothing changed) when no row carries it.
  template <class U = T, class = std::enable_if_t<std::is_integral<U>::value>>
  bool select_value(U value) {
    if (choose_listed(value)) return true;
    search_everything();
    return choose_listed(value);
  }

 protected:
  bool on_match_selected(const Gtk::TreeModel::iterator &row) override {
    current = row->get_value(cols_t.value);
    return Gtk::SearchCombo3::on_match_selected(row);
  }

 private:
  bool choose_listed(const T &value) {
    const Gtk::TreeModel::Children rows = list_store->children();
    for (Gtk::TreeModel::iterator row = rows.begin(); row != rows.end(); ++row)
      if (row->get_value(cols_t.value) == value) {
        on_match_selected(row);
        return true;
      }
    return false;
  }

  T current = T();
};

template <class T>
const typename SearchComboContent3<T>::Columns SearchComboContent3<T>::cols_t;

#endif
