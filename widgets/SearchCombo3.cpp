#include "widgets/SearchCombo3.h"

#include "widgets/toolkit_text.h"

#include <gtk/gtk.h>

namespace Gtk {

SearchCombo3::SearchCombo3(const Gtk::TreeModelColumnRecord *columns)
    : Gtk::HBox(false, 0),
      list_store(Gtk::ListStore::create(columns ? *columns : mycols)),
      arrow(Gtk::ARROW_DOWN, Gtk::SHADOW_ETCHED_IN),
      completion(Gtk::EntryCompletion::create()) {
  pack_start(entry);
  button.add(arrow);
  pack_start(button, Gtk::PACK_SHRINK);

  completion->set_minimum_key_length(0);
  // the owner's search has chosen the rows already
  completion->set_match_func([](const Glib::ustring &, const Gtk::TreeModel::const_iterator &) { return true; });
  completion->set_model(list_store);
  completion->set_text_column(0);
  // A row wider than the list is cut at its end, with an ellipsis: the list's window would take the
  // width of its widest row, and the window system makes none beyond 32767 pixels.
  GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(completion->gobj()));
  for (GList *cell = cells; cell; cell = cell->next)
    if (GTK_IS_CELL_RENDERER_TEXT(cell->data))
      g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, "width-chars", 1, nullptr);
  g_list_free(cells);
  entry.set_completion(completion);
  show_all_children();

  entry.signal_changed().connect(sigc::mem_fun(*this, &SearchCombo3::on_entry_changed));
  entry.signal_activate().connect(sigc::mem_fun(*this, &SearchCombo3::on_entry_activate));
  button.signal_clicked().connect(sigc::mem_fun(*this, &SearchCombo3::on_button_clicked));
  completion->signal_match_selected().connect(sigc::mem_fun(*this, &SearchCombo3::on_match_selected), false);
}

void SearchCombo3::put_text(const std::string &text) {
  quiet = true;
  show_text(entry, text);
  quiet = false;
  show_choice();
  choice_changed_.emit();
}

void SearchCombo3::clear_choice() {
  list_all = true;
  // An empty entry is not emptied again, and its change would not tell.
  forget_choice();
  entry.set_text("");
}

void SearchCombo3::show_choice() {
  choice_shown = true;
  choice_text = entry.get_text().raw();
}

void SearchCombo3::forget_choice() {
  if (!choice_shown) return;
  choice_shown = false;
  choice_changed_.emit();
}

Gtk::TreeModel::iterator SearchCombo3::append_list_row(const std::string &text) {
  const Gtk::TreeModel::iterator row = list_store->append();
  row->set_value(0, toolkit_text(text));
  return row;
}

void SearchCombo3::run_search() {
  run_search_protocol([this] { list_store->clear(); }, search_request_, list_all);
}

void SearchCombo3::search_everything() {
  list_all = true;
  run_search();
}

bool SearchCombo3::on_match_selected(const Gtk::TreeModel::iterator &row) {
  Glib::ustring text;
  row->get_value(0, text);
  quiet = true;
  show_text(entry, text.raw());
  entry.set_position(-1);
  quiet = false;
  list_all = true;
  show_choice();
  value_chosen_.emit();
  // After the owner's handler took the chosen value.
  choice_changed_.emit();
  return true;
}

void SearchCombo3::on_entry_changed() {
  if (quiet) return;
  forget_choice();
  list_all = false;
  run_search();
}

void SearchCombo3::on_entry_activate() {
  const Gtk::TreeModel::Children rows = list_store->children();
  if (rows.size() == 1) {
    on_match_selected(rows.begin());
    return;
  }
  const Glib::ustring typed = entry.get_text();
  for (Gtk::TreeModel::iterator row = rows.begin(); row != rows.end(); ++row) {
    Glib::ustring text;
    row->get_value(0, text);
    if (text == typed) {  // ustring compares by the locale's collation
      on_match_selected(row);
      return;
    }
  }
}

void SearchCombo3::on_button_clicked() {
  list_all = true;
  entry.grab_focus();
  // the completion opens its list on any change of the text; the widget's own handler ignores it
  quiet = true;
  g_signal_emit_by_name(entry.gobj(), "changed");
  quiet = false;
  run_search();
}

}  // namespace Gtk
