#ifndef NORVANE_WIDGETS_SEARCHCOMBO3_H
#define NORVANE_WIDGETS_SEARCHCOMBO3_H

// A combo box whose choices come from a search: an entry with a drop-down arrow, whose list the
// owner fills through search_request (see search_protocol.h). Typing searches for the typed text,
// the arrow for the whole list; the entry's completion shows the rows, unfiltered. The owner
// gets the typed text as it is: it binds it as a query parameter. A row chosen (or a text the
// program puts in) is shown until the entry's text changes: shows_choice is the one check that
// the field still shows it.

#include "widgets/search_protocol.h"

#include <gtkmm/arrow.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrycompletion.h>
#include <gtkmm/liststore.h>
#include <gtkmm/treemodelcolumn.h>

namespace Gtk {

class SearchCombo3 : public Gtk::HBox {
 public:
  struct TextColumns : public Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> text;
    TextColumns() { add(text); }
  };

  // The list store is made from columns (column 0 must be the text), or from mycols.
  explicit SearchCombo3(const Gtk::TreeModelColumnRecord *columns = nullptr);

  // (int *continue, int context): the owner fills the list, see search_protocol.h.
  search_request_t &search_request() { return search_request_; }
  // A row was chosen.
  sigc::signal<void> &value_chosen() { return value_chosen_; }

  Glib::ustring entry_text() const { return entry.get_text(); }
  // Shows a text without a search, as the choice the field shows; the list stays as it is.
  void put_text(const std::string &text);
  // The next search lists everything; a text that was shown is emptied, which searches for it.
  void clear_choice();
  // Whether the entry shows, unchanged, the text of the row last chosen or put there by put_text:
  // typed text shows no choice, whether its search found no row, one or several, nor does a chosen
  // text edited or typed anew. A value taken from the field is the one it shows only while this holds.
  bool shows_choice() const { return choice_shown && entry.get_text().raw() == choice_text; }
  // shows_choice may have changed: a row was chosen (told after value_chosen), a text put, the shown
  // choice edited or cleared.
  sigc::signal<void> &choice_changed() { return choice_changed_; }
  unsigned list_size() const { return list_store->children().size(); }
  Gtk::TreeModel::iterator append_list_row(const std::string &text);
  void run_search();
  // A search for the whole list, whatever was typed; the entry keeps its text.
  void search_everything();
  // Accepted for the callers' sake; it changes nothing.
  void set_entry_options(bool, bool) {}

 protected:
  // Chooses a row of the list store: shows its text and emits value_chosen. Returns true, so the
  // completion does not insert the text itself.
  virtual bool on_match_selected(const Gtk::TreeModel::iterator &row);

  const TextColumns mycols;
  Glib::RefPtr<Gtk::ListStore> list_store;

 private:
  void on_entry_changed();
  void on_entry_activate();
  void on_button_clicked();
  // The entry shows what it shows now as the choice / no longer shows a choice.
  void show_choice();
  void forget_choice();

  Gtk::Entry entry;
  Gtk::Button button;
  Gtk::Arrow arrow;
  Glib::RefPtr<Gtk::EntryCompletion> completion;
  // the next search asks for the whole list, not for the typed text
  bool list_all = true;
  // set while the widget changes the entry's text itself: that change searches nothing
  bool quiet = false;
  // the entry's text as the last choice left it, while no edit came after
  bool choice_shown = false;
  std::string choice_text;
  search_request_t search_request_;
  sigc::signal<void> value_chosen_;
  sigc::signal<void> choice_changed_;
};

}  // namespace Gtk

#endif
