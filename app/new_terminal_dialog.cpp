#include "app/new_terminal_dialog.h"

#include "Hooks/i18n.h"
#include "app/CellCombo.h"
#include "datastore/terminal_store.h"
#include "widgets/toolkit_text.h"

CellRecord new_terminal_dialog::get_cell() const { return cell_combo->get_value(); }

std::vector<ShownField> new_terminal_dialog::shown_cell() const {
  if (!fixed_cell_radio->get_active()) return {};
  return {{norvane_tr("fixed to cell"), cell_combo->entry_text(), cell_combo->has_value()}};
}

// Runs before the response ends the run, so the caller finds the trimmed name and the cleared chooser.
void new_terminal_dialog::on_save_clicked() {
  const std::string typed = name_entry->get_text();
  if (typed.empty()) return;
  show_text(*name_entry, sql_trim(typed));
  if (cell_by_selection_radio->get_active()) cell_combo->set_value(CellRecord());
}
