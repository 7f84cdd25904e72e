// The terminal section of the setup page: every registered terminal, renamed, given a fixed cell
// or the cell chosen per slot, or deleted.

#include "app/infrastructur_config.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"
#include "app/infrastructure_rows.h"
#include "datastore/terminal_store.h"
#include "rules/blank_name.h"
#include "rules/edited_text.h"
#include "rules/listed_row_outcome.h"
#include "widgets/toolkit_text.h"

void infrastructur_config::load_terminals() {
  std::vector<cH_RowDataBase> rows;
  for (const TerminalSettings &t : load_terminal_settings())
    rows.push_back(cH_RowDataBase(new TerminalRow(t)));
  show_list_rows(*terminal_list, rows);
}

void infrastructur_config::reload_terminals() {
  clear_terminal_form();
  load_terminals();
}

void infrastructur_config::on_terminal_selected(const cH_RowDataBase &row) {
  const auto &terminal = dynamic_cast<const TerminalRow &>(*row);
  show_text(*terminal_name_entry, shown_text(terminal.listed.name));
  selected_terminal = terminal.listed;
  if (terminal.cell.id) {
    fixed_cell_radio->set_active(true);
    terminal_cell_combo->set_value(terminal.cell);
  } else {
    cell_by_selection_radio->set_active(true);
    terminal_cell_combo->set_value(CellRecord());
  }
  terminal_toolbar->set_sensitive(true);
}

void infrastructur_config::clear_terminal_form() {
  selected_terminal = TerminalSettings();
  terminal_name_entry->set_text("");
  fixed_cell_radio->set_active(true);
  terminal_cell_combo->set_value(CellRecord());
  terminal_toolbar->set_sensitive(false);
}

void infrastructur_config::on_save_terminal_clicked() {
  if (!leaf_chosen(*terminal_list)) return;
  // Before the check for a change: text that is no cell is neither the cell shown before nor none.
  if (fixed_cell_radio->get_active() &&
      !fields_show_values({{norvane_tr("fixed cell"), terminal_cell_combo->entry_text(), terminal_cell_combo->has_value()}}))
    return;
  // Saved as its row filled the form, the terminal is left as stored: a cell that is gone (shown as
  // chosen per slot) or a name with outer blanks is not rewritten by a save that changed nothing.
  const int64_t shown_cell = find_cell(selected_terminal.cell_id).value_or(CellRecord()).id;
  const int64_t chosen_cell = cell_by_selection_radio->get_active() ? 0 : terminal_cell_combo->get_value().id;
  if (terminal_name_entry->get_text() == shown_text(selected_terminal.name) && chosen_cell == shown_cell) return;
  if (blank_name(terminal_name_entry->get_text())) return;
  const std::string name = sql_trim(edited_text(selected_terminal.name, terminal_name_entry->get_text()));
  show_text(*terminal_name_entry, shown_text(name));
  if (terminal_name_taken(selected_terminal.key, name)) {
    show_error_box(TextComposition(norvane_tr("The name \"%1\" is already used for another terminal.\nPlease enter "
                                              "another terminal name.\n"))
                       .arg(name)
                       .str());
    return;
  }
  if (!cell_by_selection_radio->get_active() && !terminal_cell_combo->has_value()) {
    show_error_box(norvane_tr("Cell not selected. Please select the cell."));
    return;
  }
  if (cell_by_selection_radio->get_active()) terminal_cell_combo->set_value(CellRecord());
  if (!acted_on_listed_row(store_listed_terminal(selected_terminal, name, terminal_cell_combo->get_value()),
                           [this] { reload_terminals(); }))
    return;
  clear_terminal_form();
  written();
}

void infrastructur_config::on_delete_terminal_clicked() {
  if (!leaf_chosen(*terminal_list)) return;
  if (selected_terminal.key.empty()) return;
  if (!ask(norvane_tr("Do you really want to delte this terminal?"))) return;
  if (!acted_on_listed_row(delete_listed_terminal(selected_terminal), [this] { reload_terminals(); })) return;
  clear_terminal_form();
  written();
}
