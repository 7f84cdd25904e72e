#include "app/CellCombo.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"
#include "datastore/search_rows.h"
#include "rules/blank_name.h"
#include "rules/edited_text.h"
#include "widgets/search_answer.h"

CellCombo::CellCombo() = default;
CellCombo::~CellCombo() = default;

void CellCombo::set_value(const CellRecord &cell) {
  value = cell;
  if (!cell.id) {
    combo->clear_value();
    return;
  }
  // A cell no list offers (gone meanwhile) is still shown as the value a write would take.
  if (!combo->select_value(cell.id)) combo->show_value(shown_text(cell.name), cell.id);
}

void CellCombo::on_combo_activate() {
  new_cell_button->set_sensitive(false);
  const auto read = offered.find(combo->current_value());
  value = CellRecord(read != offered.end() ? read->second : std::string(combo->entry_text()), combo->current_value());
}

void CellCombo::on_combo_search(int *more, int context) {
  // Typed text is no cell until one is chosen or created from it.
  if (context == search_typed) new_cell_button->set_sensitive(true);
  answer_search<SearchRows>(*combo, search_rows, more, context, [this](bool typed) {
    return open_search(cell_search_statement(typed), typed, combo->entry_text());
  }, &offered);
}

void CellCombo::on_new_cell_clicked() {
  const std::string typed = combo->entry_text();
  // Checked before the store trims it: a blank name would make a nameless cell.
  if (blank_name(typed)) return;
  if (cell_name_taken(typed)) {
    show_error_box(TextComposition(norvane_tr("The cell \"%1\" already exists\n")).arg(typed).str());
    return;
  }
  // Held and shown as stored (the store trims it): a write compares the cell with what it stored.
  // No value_chosen, as for a shown value.
  value = insert_cell(typed);
  combo->show_value(shown_text(value.name), value.id);
  new_cell_button->set_sensitive(false);
  if (cell_added) cell_added();
}
