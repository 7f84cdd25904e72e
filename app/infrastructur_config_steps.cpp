// The process-step section of the setup page: named steps, each running one sequence with one
// wrench placed in a cell, which the assembly slots of that cell offer.

#include "app/infrastructur_config.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"
#include "app/infrastructure_rows.h"
#include "datastore/infrastructure_store.h"
#include "datastore/search_rows.h"
#include "rules/blank_name.h"
#include "rules/edited_text.h"
#include "rules/listed_row_outcome.h"
#include "rules/wrench_choice_text.h"
#include "widgets/search_answer.h"

void infrastructur_config::load_process_steps() {
  std::vector<cH_RowDataBase> rows;
  for (const ProcessStep &s : ::load_process_steps()) rows.push_back(cH_RowDataBase(new ProcessRow(s)));
  show_list_rows(*step_list, rows);
}

void infrastructur_config::reload_process_steps() {
  clear_step_form();
  load_process_steps();
}

std::optional<PlacedWrench> infrastructur_config::step_wrench_listed() const {
  if (step_wrench_from_list && step_wrench_from_list->id == step_wrench_combo->current_value())
    return step_wrench_from_list;
  return std::nullopt;
}

void infrastructur_config::on_step_selected(const cH_RowDataBase &row) {
  const ProcessStep &s = dynamic_cast<const ProcessRow &>(*row).step;
  step_name_combo->show_value(shown_text(s.step), s.id);
  step_sequence_combo->show_value(shown_text(s.sequence_name), s.sequence_id);
  step_wrench_combo->show_value(wrench_choice_text(s.wrench_id, s.cell_name), s.wrench_id);
  step_wrench_from_list.reset();
  selected_step = s;
  save_step_button->set_sensitive(true);
  delete_step_button->set_sensitive(true);
}

void infrastructur_config::clear_step_form() {
  for (SearchComboContent3<int> *field : {step_name_combo.get(), step_sequence_combo.get(), step_wrench_combo.get()})
    field->clear_value();
  step_wrench_from_list.reset();
  save_step_button->set_sensitive(false);
  delete_step_button->set_sensitive(false);
}

void infrastructur_config::on_process_step_search(int *more, int context) {
  answer_search<SearchRows>(*step_name_combo, search_rows, more, context, [this](bool typed) {
    return open_search(step_search_statement(typed), typed, step_name_combo->entry_text());
  });
}

void infrastructur_config::on_sequence_search(int *more, int context) {
  answer_search<SearchRows>(*step_sequence_combo, search_rows, more, context, [this](bool typed) {
    return open_search(sequence_search_statement(typed), typed, step_sequence_combo->entry_text());
  });
}

void infrastructur_config::on_infrastructure_search(int *more, int context) {
  answer_search<SearchRows>(search_rows, more, context, [this](bool typed) {
    return open_search(wrench_choice_search_statement(typed), typed, step_wrench_combo->entry_text());
  }, [this](SearchRows &rows) {
    int id = 0;
    std::string cell;
    if (!rows.next(id, cell)) return false;
    // The field's first row forgets the wrench chosen before, and with it the list's row.
    step_wrench_combo->add_choice(wrench_choice_text(id, cell), id);
    step_wrench_from_list.reset();
    return true;
  });
}

bool infrastructur_config::step_name_is_free(const std::string &name) {
  if (!step_name_taken(name)) return true;
  show_error_box(compose_text(
      norvane_tr("The name \"%1\" is already used for another process step.\nPlease enter another process step name.\n"),
      name));
  return false;
}

bool infrastructur_config::step_form_complete() const {
  return !blank_name(step_name_combo->entry_text()) && step_sequence_combo->current_value() &&
         step_wrench_combo->current_value();
}

void infrastructur_config::on_new_step_clicked() {
  if (!step_form_complete()) return;
  const std::string name = step_name_combo->entry_text();
  if (!step_name_is_free(name)) return;
  if (!acted_on_listed_row(insert_process_step(name, step_sequence_combo->current_value(),
                                               step_wrench_combo->current_value(), step_wrench_listed()),
                           [this] { reload_wrenches(); }))
    return;
  reload_process_steps();
}

void infrastructur_config::on_update_step_clicked() {
  if (!leaf_chosen(*step_list)) return;
  if (!step_form_complete()) return;
  const std::string name = edited_text(selected_step.step, step_name_combo->entry_text());
  if (!acted_on_listed_row(update_process_step(selected_step, name, step_sequence_combo->current_value(),
                                               step_wrench_combo->current_value(), step_wrench_listed()),
                           [this] {
                             clear_step_form();
                             reload_wrenches();
                           }))
    return;
  reload_process_steps();
}

void infrastructur_config::on_delete_step_clicked() {
  if (!leaf_chosen(*step_list)) return;
  if (!ask(norvane_tr("Do you really want to delete this process step?"))) return;
  if (!acted_on_listed_row(delete_process_step(selected_step), [this] { reload_process_steps(); })) return;
  reload_process_steps();
}
