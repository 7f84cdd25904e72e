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

// Every step is read through the free function of the same name (the :: prefix reaches it past
// this member) and wrapped as a ProcessRow; show_list_rows leaves the list alone when nothing
// shown differs, so a chosen step and the filled form survive a refill.
void infrastructur_config::load_process_steps() {
  std::vector<cH_RowDataBase> rows;
  for (const ProcessStep &s : ::load_process_steps()) rows.push_back(cH_RowDataBase(new ProcessRow(s)));
  show_list_rows(*step_list, rows);
}

// The form is emptied before reading again, so it no longer names a step that a refused deletion
// found changed or gone.
void infrastructur_config::reload_process_steps() {
  clear_step_form();
  load_process_steps();
}

// All three fields are filled from the chosen row, and step_sequence_shown and step_wrench_shown
// record the ids and texts the fields now show; step_form_complete compares these with the fields'
// current values, and the writes pass them on. No serial is recorded for the wrench here.
void infrastructur_config::on_step_selected(const cH_RowDataBase &row) {
  const ProcessStep &s = dynamic_cast<const ProcessRow &>(*row).step;
  step_name_combo->show_value(shown_text(s.step), s.id);
  step_sequence_combo->show_value(shown_text(s.sequence_name), s.sequence_id);
  step_wrench_combo->show_value(wrench_choice_text(s.wrench_id, s.cell_name), s.wrench_id);
  step_sequence_shown = ShownStepSequence{s.sequence_id, s.sequence_name};
  step_wrench_shown = ShownStepWrench{s.wrench_id, s.cell_name, std::nullopt};
  selected_step = s;
  save_step_button->set_sensitive(true);
  delete_step_button->set_sensitive(true);
}

// The shown records are cleared with the fields, so no later value can match an id from a step no
// longer chosen; the buttons stay insensitive until a step is chosen again.
void infrastructur_config::clear_step_form() {
  for (SearchComboContent3<int64_t> *field :
       {step_name_combo.get(), step_sequence_combo.get(), step_wrench_combo.get()})
    field->clear_value();
  step_sequence_shown = ShownStepSequence();
  step_wrench_shown = ShownStepWrench();
  save_step_button->set_sensitive(false);
  delete_step_button->set_sensitive(false);
}

void infrastructur_config::on_process_step_search(int *more, int context) {
  answer_search<SearchRows>(*step_name_combo, search_rows, more, context, [this](bool typed) {
    return open_search(step_search_statement(typed), typed, step_name_combo->entry_text());
  });
}

// offered_sequences is handed to answer_search as the map that on_sequence_activate later looks
// the chosen id up in.
void infrastructur_config::on_sequence_search(int *more, int context) {
  answer_search<SearchRows>(*step_sequence_combo, search_rows, more, context, [this](bool typed) {
    return open_search(sequence_search_statement(typed), typed, step_sequence_combo->entry_text());
  }, &offered_sequences);
}

// A chosen sequence becomes what the form shows, with the name as read; an id the search did not
// offer leaves the record empty, so step_form_complete refuses until an offered sequence is
// chosen.
void infrastructur_config::on_sequence_activate() {
  const int64_t id = step_sequence_combo->current_value();
  const auto read = offered_sequences.find(id);
  step_sequence_shown = read != offered_sequences.end() ? ShownStepSequence{id, read->second} : ShownStepSequence();
}

// The wrench field reads each row itself: the placed wrench's id, its cell and its serial, all
// kept in offered_wrenches.
void infrastructur_config::on_infrastructure_search(int *more, int context) {
  answer_search<SearchRows>(search_rows, more, context, [this](bool typed) {
    return open_search(wrench_choice_search_statement(typed), typed, step_wrench_combo->entry_text());
  }, [this](SearchRows &rows) {
    int64_t id = 0;
    std::string cell;
    unsigned serial = 0;
    if (!rows.next(id, cell, serial)) return false;
    // An empty combo marks the first row of a new search, so the previous search's offers are
    // dropped; later rows of the same search add to the map.
    if (!step_wrench_combo->list_size()) offered_wrenches.clear();
    offered_wrenches[id] = ShownStepWrench{id, cell, serial};
    step_wrench_combo->add_choice(wrench_choice_text(id, cell), id);
    return true;
  });
}

// This does for the wrench what on_sequence_activate does for the sequence, and also carries the
// serial the search read.
void infrastructur_config::on_infrastructure_activate() {
  const int64_t id = step_wrench_combo->current_value();
  const auto read = offered_wrenches.find(id);
  step_wrench_shown = read != offered_wrenches.end() ? read->second : ShownStepWrench();
}

bool infrastructur_config::step_name_is_free(const std::string &name) {
  if (!step_name_taken(name)) return true;
  show_error_box(compose_text(
      norvane_tr("The name \"%1\" is already used for another process step.\nPlease enter another process step name.\n"),
      name));
  return false;
}

// A field whose typed text carries no chosen value (id 0) is named to fields_show_values, and the
// write is refused.
bool infrastructur_config::step_fields_show_values() {
  return fields_show_values(
      {{norvane_tr("Sequence"), step_sequence_combo->entry_text(), step_sequence_combo->current_value() != 0},
       {norvane_tr("W-Infrastr."), step_wrench_combo->entry_text(), step_wrench_combo->current_value() != 0}});
}

bool infrastructur_config::step_form_complete() const {
  // A value the form did not see chosen shows no row it knows: nothing to compare it with.
  return !blank_name(step_name_combo->entry_text()) && step_sequence_combo->current_value() &&
         step_wrench_combo->current_value() && step_sequence_shown.id == step_sequence_combo->current_value() &&
         step_wrench_shown.id == step_wrench_combo->current_value();
}

// The checks run in this order: the fields show values, the form is complete, and the name is
// unused; only then is the step inserted.
void infrastructur_config::on_new_step_clicked() {
  if (!step_fields_show_values() || !step_form_complete()) return;
  const std::string name = step_name_combo->entry_text();
  if (!step_name_is_free(name)) return;
  // Refused: the sequence and wrench fields are emptied, their next search shows what is stored.
  if (!acted_on_listed_row(insert_process_step(name, step_sequence_shown, step_wrench_shown), [this] {
        step_sequence_combo->clear_value();
        step_sequence_shown = ShownStepSequence();
        // reload_wrenches also empties the step's wrench field through clear_wrench_form, and then
        // reads the wrenches and the steps again.
        reload_wrenches();
      }))
    return;
  // On success the form is emptied and written() refills the lists the write changed, unless the
  // window does that.
  clear_step_form();
  written();
}

void infrastructur_config::on_update_step_clicked() {
  if (!leaf_chosen(*step_list)) return;
  if (!step_fields_show_values() || !step_form_complete()) return;
  const std::string name = edited_text(selected_step.step, step_name_combo->entry_text());
  // A refused update empties the whole form, since the chosen step itself may have changed, and
  // then reloads the wrenches, which reloads the steps as well.
  if (!acted_on_listed_row(update_process_step(selected_step, name, step_sequence_shown, step_wrench_shown),
                           [this] {
                             clear_step_form();
                             reload_wrenches();
                           }))
    return;
  clear_step_form();
  written();
}

void infrastructur_config::on_delete_step_clicked() {
  if (!leaf_chosen(*step_list)) return;
  // If the user answers no, nothing is changed.
  if (!ask(norvane_tr("Do you really want to delete this process step?"))) return;
  if (!acted_on_listed_row(delete_process_step(selected_step), [this] { reload_process_steps(); })) return;
  clear_step_form();
  written();
}
