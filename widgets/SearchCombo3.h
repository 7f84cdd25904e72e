#ifndef NORVANE_WIDGETS_SEARCHCOMBO3_H
#define NORVANE_WIDGETS_SEARCHCOMBO3_H

// A combo box whose choices come from a search: an entry with a drop-down arrow, whose list the
// owner fills through search_request (see search_protocol.h). Typing searches for the typed text,
// the arrow for the whole list; the entry's completion shows the rows, unfiltered. The owner
// gets the typed text as it is: it binds it as a query parameter.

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
  // Shows a text without a search; the list stays as it is.
  void put_text(const std::string &text);
  // The next search lists everything; a text that was shown is emptied, which searches for it.
  void clear_choice();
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
  // The user changed the entry's text: a value chosen before no longer is what it shows.
  virtual void on_text_typed() {}

  const TextColumns mycols;
  Glib::RefPtr<Gtk::ListStore> list_store;

 private:
  void on_entry_changed();
  void on_entry_activate();
  void on_button_clicked();

  Gtk::Entry entry;
  Gtk::Button button;
  Gtk::Arrow arrow;
  Glib::RefPtr<Gtk::EntryCompletion> completion;
  // the next search asks for the whole list, not for the typed text
  bool list_all = true;
  // set while the widget changes the entry's text itself: that change searches nothing
  bool quiet = false;
  search_request_t search_request_;
  sigc::signal<void> value_chosen_;
};

}  // namespace Gtk

#endif
