// What the user does to a grouping tree view besides selecting: the popup menu on the right
// button, a new column order picked by clicking headers, ranking by one column, and cell edits.
// The store carries every change out and saves the layout.

#include "widgets/SimpleTree_Basic.h"

#include "widgets/CheckMenuItemBinding.h"
#include "widgets/export_command_rules.h"
#include "widgets/toolkit_text.h"
#include "widgets/tree_view_rules.h"
#include "widgets/widgets_i18n.h"

#include "Misc/Check.h"

#include <gtkmm/radiomenuitem.h>
#include <gtkmm/tearoffmenuitem.h>

namespace {

// Items belong to their menu: deleting the menu (also from inside an item's own handler, when a
// display option rebuilds it) takes them along.
template <class Item> Item &append_shown(Gtk::MenuShell &shell, Item *item) {
  Gtk::manage(item);
  shell.append(*item);
  item->show();
  return *item;
}

Gtk::MenuItem &append_menu_item(Gtk::MenuShell &shell, const std::string &label) {
  return append_shown(shell, new Gtk::MenuItem(toolkit_text(label), false));
}

Gtk::MenuItem &append_action_item(Gtk::MenuShell &shell, const std::string &label, const sigc::slot<void> &slot) {
  Gtk::MenuItem &item = append_menu_item(shell, label);
  item.signal_activate().connect(slot, true);
  return item;
}

void append_option_item(Gtk::MenuShell &shell, const ModelValueRef<bool> &ref, const std::string &label) {
  append_shown(shell, new bool_CheckMenuItem(ref, label));
}

void append_radio_item(Gtk::MenuShell &shell, const std::string &label, Gtk::RadioMenuItem::Group &group,
                       const sigc::slot<void> &slot) {
  append_shown(shell, new Gtk::RadioMenuItem(group, label, false)).signal_activate().connect(slot, true);
}

Gtk::Menu &append_submenu(Gtk::MenuShell &shell, const std::string &label) {
  Gtk::Menu *submenu = Gtk::manage(new Gtk::Menu());
  append_menu_item(shell, label).set_submenu(*submenu);
  return *submenu;
}

}  // namespace

void SimpleTree_Basic::build_menu() {
  ADN_CHECK(menu==0);
  menu = new Gtk::Menu();
  SimpleTreeStore &s = *store.operator->();
  const SimpleTreeModel_Properties &P = s.Properties();
  append_action_item(*menu, widgets_tr("Reset order"), sigc::mem_fun(*this, &SimpleTree_Basic::reset_order));
  append_action_item(*menu, widgets_tr("Cancel"), sigc::mem_fun(*this, &SimpleTree_Basic::cancel_new_order));
  append_action_item(*menu, widgets_tr("Apply new order"), sigc::mem_fun(*this, &SimpleTree_Basic::apply_new_order));

  Gtk::Menu &columns = append_submenu(*menu, widgets_tr("Visble columns"));
  append_shown(columns, new Gtk::TearoffMenuItem());
  for (unsigned i = 0; i < s.get_column_count(); ++i)
    append_shown(columns, new bvector_item_CheckMenuItem(
                              bvector_item_ref(s.visible_columns.begin() + i, &s.signal_visibility_changed()),
                              P.ColumnTitle(i)));

  Gtk::Menu &options = append_submenu(*menu, widgets_tr("Options"));
  append_option_item(options, ModelValueRef<bool>(&s.fill_standard_order, &s.signal_options_changed()),
                     widgets_tr("Fill with standard order\n(instead of current)"));
  append_option_item(options, ModelValueRef<bool>(&s.unfold_selected, &s.signal_options_changed()),
                     widgets_tr("Unfold selected columns"));
  append_option_item(options, ModelValueRef<bool>(&s.colorize, &s.signal_display_options_changed()),
                     widgets_tr("Colorize by depth"));
  append_option_item(options, ModelValueRef<bool>(&s.show_children_count, &s.signal_display_options_changed()),
                     widgets_tr("Display children count"));

  append_action_item(*menu, widgets_tr("Unfold all"), sigc::mem_fun(*this, &SimpleTree_Basic::unfold_all));
  append_action_item(*menu, widgets_tr("Fold all"), sigc::mem_fun(*this, &SimpleTree_Basic::fold_all));
  export_items[0] =
      &append_action_item(*menu, widgets_tr("Export to .XLS"), sigc::mem_fun(*this, &SimpleTree_Basic::export_xls));
  export_items[1] =
      &append_action_item(*menu, widgets_tr("Export to .CSV"), sigc::mem_fun(*this, &SimpleTree_Basic::export_csv));
  update_export_items();

  // " off " is the active item of every new menu, whatever the store ranks by. The toolkit runs
  // the item left's handler before the picked one's: a pick may unrank first, then rank.
  Gtk::Menu &ranking = append_submenu(*menu, widgets_tr("Ranking"));
  Gtk::RadioMenuItem::Group group;
  const auto rank_by = [this](int column) {
    return sigc::bind(sigc::mem_fun(*this, &SimpleTree_Basic::on_ranking_activated), column);
  };
  append_radio_item(ranking, widgets_tr(" off "), group, rank_by(invisible_column));
  for (unsigned i = 0; i < s.get_column_count(); ++i) append_radio_item(ranking, P.ColumnTitle(i), group, rank_by(int(i)));
}

void SimpleTree_Basic::update_export_items() {
  if (!menu) return;
  const bool possible = export_possible(get_selection()->count_selected_rows());
  for (Gtk::MenuItem *item : export_items) item->set_sensitive(possible);
}

void SimpleTree_Basic::on_ranking_activated(int column) { store->set_ranking_column(column, true); }

bool SimpleTree_Basic::on_button_press(GdkEventButton *event) {
  if (event->type != GDK_BUTTON_PRESS || event->button != 3) return false;
  // Taken before the toolkit sees it: the selection stays as it is.
  get_menu()->popup(event->button, event->time);
  return true;
}

// --- column order

void SimpleTree_Basic::on_title_clicked(unsigned position) {
  using tree_view_rules::Pick;
  const unsigned column = store->get_sequence().at(position);
  switch (tree_view_rules::pick_column(clicked_columns, column, store->get_shown_columns())) {
    case Pick::numbered: {
      Gtk::TreeViewColumn *header = get_column(int(position) + 1);
      show_title(*header, tree_view_rules::numbered_title(unsigned(clicked_columns.size()), header->get_title()));
      break;
    }
    case Pick::apply:
      apply_new_order();
      break;
    case Pick::cancel:
      cancel_new_order();
      break;
  }
}

void SimpleTree_Basic::cancel_new_order() {
  clicked_columns.clear();
  for (unsigned p = 0; p < store->get_shown_columns(); ++p) show_title(*get_column(int(p) + 1), store->header_text(p));
}

void SimpleTree_Basic::reset_order() {
  clicked_columns.clear();
  store->complete_sequence(clicked_columns, true);
  apply_new_order();
}

void SimpleTree_Basic::apply_new_order() {
  if (!clicked_columns.empty()) {
    store->unfold_depth = unsigned(clicked_columns.size() - 1);
    store->signal_options_changed().emit(&store->unfold_depth);
  }
  SimpleTreeGrouping::sequence_t order(clicked_columns);
  store->complete_sequence(order, false);
  // The tree is built anew: its paths change, so the selection goes by rows. A selected group
  // counts only when no single row was selected.
  std::vector<cH_RowDataBase> selected = selected_rows(false);
  if (selected.empty()) selected = selected_rows(true);
  store->apply_sequence(order);
  bool first = true;
  for (const cH_RowDataBase &row : selected) {
    const Gtk::TreeModel::Path path = store->path_of_row(row);
    if (path.empty()) continue;
    // Opened before scrolling: a row inside a folded group has no place to scroll to.
    expand_to_path(path);
    if (first) scroll_to_row(path);
    first = false;
    get_selection()->select(path);
  }
  clicked_columns.clear();
  store->store_settings();
}

// --- cell edits

bool SimpleTree_Basic::row_at(const Glib::ustring &path, cH_RowDataBase &row) const {
  const Gtk::TreeModel::iterator it = store->get_iter(path);
  if (!it) return false;
  row = (*it)[store->get_model_columns().leafdata];
  return bool(row);
}

void SimpleTree_Basic::edit_row(const cH_RowDataBase &row, unsigned column, const std::string &text) {
  SimpleTreeModel &rows = store->getModel();
  rows.signal_line_to_remove().emit(row);
  bool changed = false;
  rows.signal_value_edited().emit(row, column, text, changed);
  rows.signal_line_appended().emit(row);
}

void SimpleTree_Basic::on_cell_edited(const Glib::ustring &path, const Glib::ustring &new_text, unsigned column) {
  cH_RowDataBase row;
  if (row_at(path, row)) edit_row(row, column, new_text);
}

void SimpleTree_Basic::on_cell_toggled(const Glib::ustring &path, unsigned column) {
  cH_RowDataBase row;
  if (!row_at(path, row)) return;
  const bool was_off = row->column_value(column, store->Properties().ValueData())->int_value() == 0;
  edit_row(row, column, was_off ? "t" : "f");
}
