#include "app/infrastructur_config.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "datastore/search_rows.h"

#include <gtkmm/window.h>

namespace {

// Whether `rows` show, cell by cell, what `list` shows now.
bool shown_alike(const SimpleTree &list, const std::vector<cH_RowDataBase> &rows) {
  const std::vector<cH_RowDataBase> &shown = list.getStore()->getModel().get_lines();
  if (shown.size() != rows.size()) return false;
  const SimpleTreeModel_Properties &properties = list.getStore()->Properties();
  const void *data = properties.ValueData();
  for (size_t i = 0; i < rows.size(); ++i)
    for (unsigned column = 0; column < properties.Columns(); ++column)
      if (shown[i]->column_value(column, data)->display_text() != rows[i]->column_value(column, data)->display_text())
        return false;
  return true;
}

}  // namespace

void show_list_rows(SimpleTree &list, const std::vector<cH_RowDataBase> &rows) {
  // A refill that changes nothing the list shows keeps its chosen row and the form that row filled: a
  // write of another kind to the same table (a list's layout or a program option beside the
  // terminals) would clear an edit under way. An action on a row whose hidden parts changed meanwhile
  // still finds it changed (listed_row).
  if (shown_alike(list, rows)) return;
  list.on_please_detach();
  list.getStore()->getModel().replace_lines(rows);
  list.on_please_attach();
}

infrastructur_config::infrastructur_config(glade_shared_data *shared_data) : infrastructur_config_glade(shared_data) {
  for (CellCombo *cells : {terminal_cell_combo.get(), wrench_cell_combo.get()}) {
    cells->owner_allows = [this] { return input_allowed(); };
    cells->cell_added = [this] { written(); };
  }
  terminal_list->set_column_titles({norvane_tr("Name"), norvane_tr("Cell"), norvane_tr("MAC")});
  terminal_list->leaf_selected.connect(sigc::mem_fun(*this, &infrastructur_config::on_terminal_selected));
  terminal_list->no_leaf_selected.connect(sigc::mem_fun(*this, &infrastructur_config::clear_terminal_form));
  wrench_list->leaf_selected.connect(sigc::mem_fun(*this, &infrastructur_config::on_wrench_selected));
  wrench_list->no_leaf_selected.connect(sigc::mem_fun(*this, &infrastructur_config::clear_wrench_form));
  step_list->leaf_selected.connect(sigc::mem_fun(*this, &infrastructur_config::on_step_selected));
  step_list->no_leaf_selected.connect(sigc::mem_fun(*this, &infrastructur_config::clear_step_form));
  step_list->set_column_titles(
      {norvane_tr("ID"), norvane_tr("Step"), norvane_tr("Sequence"), norvane_tr("Infrastructur")});
  wrench_list->set_column_titles(
      {norvane_tr("ID"), norvane_tr("Device type"), norvane_tr("S/N"), norvane_tr("Cell")});
}

infrastructur_config::~infrastructur_config() = default;

void infrastructur_config::refresh(WrenchConnectionView *window) {
  parent_window = window;
  filled = true;
  refill(every_shown_list());
  // On its own the page takes the program's writes itself: those made so far it shows now.
  if (!refilled_elsewhere()) take_own_writes();
  wrench_type_combo->set_sensitive(!wrench_connected());
}

void infrastructur_config::refill(const std::vector<ShownList> &lists) {
  // Never shown, the page lists nothing to refill, and its tables need not exist (standard mode).
  if (!filled) return;
  for (ShownList list : lists) switch (list) {
      case ShownList::setup_process_steps: load_process_steps(); break;
      case ShownList::setup_terminals: load_terminals(); break;
      case ShownList::setup_wrenches: load_wrenches(); break;
      default: break;
    }
}

bool infrastructur_config::refilled_elsewhere() const { return parent_window && parent_window->refills_written(); }

void infrastructur_config::written() {
  if (!refilled_elsewhere()) refill(lists_to_refill(take_own_writes()));
}

bool infrastructur_config::ask(const std::string &question) {
  return ask_question(parent_window ? parent_window->question_parent() : nullptr, question);
}
