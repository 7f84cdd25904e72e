// The wrench section of the setup page: the wrenches placed in cells, narrowed to the connected
// wrench while there is one; its device type and serial number fields search the wrenches ever
// connected.

#include "app/infrastructur_config.h"

#include "Hooks/i18n.h"
#include "app/infrastructure_rows.h"
#include "datastore/infrastructure_store.h"
#include "datastore/search_rows.h"
#include "rules/edited_text.h"
#include "rules/listed_row_outcome.h"
#include "rules/wrench_choice_text.h"
#include "widgets/search_answer.h"

#include <optional>

namespace {

// While a wrench is connected a field offers only that wrench's value, without a statement.
template <class T>
void offer_only(SearchComboContent3<T> &combo, int context, const std::string &text, const T &value) {
  // The value is offered only in the more, typed and all contexts; any other context adds nothing,
  // so the field lists just the connected wrench's value.
  if (context == search_more || context == search_typed || context == search_all) combo.add_choice(text, value);
}

}  // namespace

// While a wrench is connected, its serial narrows the load to that wrench; otherwise connected
// stays empty and every placed wrench is read.
void infrastructur_config::load_wrenches() {
  std::optional<uint32_t> connected;
  if (wrench_connected()) connected = parent_window->connected_serial();
  std::vector<cH_RowDataBase> rows;
  for (const PlacedWrench &w : load_placed_wrenches(connected)) rows.push_back(cH_RowDataBase(new InfrastructRow(w)));
  show_list_rows(*wrench_list, rows);
}

void infrastructur_config::reload_wrenches() {
  // Clearing first also empties the step's wrench field, which may name the wrench that was just
  // refused.
  clear_wrench_form();
  load_wrenches();
  // The steps show their wrench's cell.
  load_process_steps();
}

// Choosing a wrench also puts it into the step's wrench field, with shown_step_wrench as the
// record step_form_complete compares against, so a step can be created for it straight away.
void infrastructur_config::on_wrench_selected(const cH_RowDataBase &row) {
  const PlacedWrench &w = dynamic_cast<const InfrastructRow &>(*row).wrench;
  wrench_type_combo->show_value(shown_text(w.type), w.type);
  wrench_serial_combo->show_value(shown_serial(w), serial_value(w.serial));
  wrench_cell_combo->set_value(CellRecord(w.cell_name, w.cell_id));
  selected_wrench = w;
  save_wrench_button->set_sensitive(true);
  delete_wrench_button->set_sensitive(true);
  step_wrench_combo->show_value(wrench_choice_text(w.id, w.cell_name), w.id);
  step_wrench_shown = shown_step_wrench(w);
}

// This mirrors on_wrench_selected, step's wrench field included, so the step form never keeps a
// wrench that the wrench form has let go.
void infrastructur_config::clear_wrench_form() {
  wrench_type_combo->clear_value();
  wrench_serial_combo->clear_value();
  wrench_cell_combo->set_value(CellRecord());
  save_wrench_button->set_sensitive(false);
  delete_wrench_button->set_sensitive(false);
  step_wrench_combo->clear_value();
  step_wrench_shown = ShownStepWrench();
}

// While a wrench is connected, the only offer is the connected device's name, made without a
// statement; otherwise the types are read from the database.
void infrastructur_config::on_device_type_search(int *more, int context) {
  if (wrench_connected()) {
    const std::string name = parent_window->get_device_name();
    offer_only(*wrench_type_combo, context, name, name);
    return;
  }
  answer_search<SearchRows>(search_rows, more, context, [this](bool typed) {
    return open_search(device_type_search_statement(typed), typed, wrench_type_combo->entry_text());
  }, [this](SearchRows &rows) {
    std::string type;
    if (!rows.next(type)) return false;
    wrench_type_combo->add_choice(type, type);
    return true;
  });
}

void infrastructur_config::on_serial_search(int *more, int context) {
  if (wrench_connected()) {
    const uint32_t serial = parent_window->connected_serial();
    offer_only(*wrench_serial_combo, context, std::to_string(serial), serial_value(serial));
    return;
  }
  answer_search<SearchRows>(search_rows, more, context, [this](bool typed) {
    const std::string type = wrench_type_combo->current_value();
    // When a type is chosen, it narrows the serial search: the statement is built with a type
    // condition, and the type is bound after the typed text.
    auto query = open_search(serial_search_statement(typed, !type.empty()), typed, wrench_serial_combo->entry_text());
    if (!type.empty()) *query << type;
    return query;
  }, [this](SearchRows &rows) {
    unsigned serial = 0;
    if (!rows.next(serial)) return false;
    wrench_serial_combo->add_choice(std::to_string(serial), serial_value(serial));
    return true;
  });
}

// Choosing a type while a wrench is connected fills in the connected wrench's serial; otherwise
// nothing else changes.
void infrastructur_config::on_device_type_activate() {
  if (!wrench_connected()) return;
  const uint32_t serial = parent_window->connected_serial();
  wrench_serial_combo->show_value(std::to_string(serial), serial_value(serial));
}

// Choosing a serial fills in its device type: the connected device's name, or else the type stored
// for that serial. An empty type leaves the field as it is.
void infrastructur_config::on_serial_activate() {
  if (wrench_connected()) {
    const std::string name = parent_window->get_device_name();
    wrench_type_combo->show_value(name, name);
    return;
  }
  // serial_of undoes serial_value: for example, serial 4000000000 is held in the combo as
  // -294967296 and comes back as 4000000000.
  const std::string type = device_type_of(serial_of(wrench_serial_combo->current_value()));
  if (!type.empty()) wrench_type_combo->show_value(type, type);
}

// A field whose typed text carries no chosen value (an empty type, serial 0 or no cell) is named,
// and the write is refused.
bool infrastructur_config::wrench_fields_show_values() {
  return fields_show_values(
      {{norvane_tr("Wrench Type"), wrench_type_combo->entry_text(), !wrench_type_combo->current_value().empty()},
       {norvane_tr("S/N"), wrench_serial_combo->entry_text(), wrench_serial_combo->current_value() != 0},
       {norvane_tr("Cell"), wrench_cell_combo->entry_text(), wrench_cell_combo->has_value()}});
}

// This only checks that values exist; whether they match the typed text is checked first by
// wrench_fields_show_values.
bool infrastructur_config::wrench_form_complete() const {
  return wrench_serial_combo->current_value() && !wrench_type_combo->current_value().empty() &&
         wrench_cell_combo->has_value();
}

void infrastructur_config::on_new_wrench_clicked() {
  if (!wrench_fields_show_values() || !wrench_form_complete()) return;
  // The typed text, not the chosen type: what the user sees is stored, a chosen type's stored bytes
  // while the field shows them.
  if (!acted_on_listed_row(
          insert_placed_wrench(edited_text(wrench_type_combo->current_value(), wrench_type_combo->entry_text()),
                               serial_of(wrench_serial_combo->current_value()), wrench_cell_combo->get_value()),
          [this] { reload_wrenches(); }))
    return;
  // On success the form is emptied, the step's wrench field included, and written() refills the
  // changed lists.
  clear_wrench_form();
  written();
}

void infrastructur_config::on_update_wrench_clicked() {
  if (!leaf_chosen(*wrench_list)) return;
  if (!wrench_fields_show_values() || !wrench_form_complete()) return;
  // Unlike creation, the update passes the chosen type as it stands, not the field's edited text.
  if (!acted_on_listed_row(update_placed_wrench(selected_wrench, wrench_type_combo->current_value(),
                                                serial_of(wrench_serial_combo->current_value()),
                                                wrench_cell_combo->get_value()),
                           [this] { reload_wrenches(); }))
    return;
  clear_wrench_form();
  written();
}

void infrastructur_config::on_delete_wrench_clicked() {
  if (!leaf_chosen(*wrench_list)) return;
  if (!ask(norvane_tr("Do you really want to delete this infrastructur?"))) return;
  // A refused deletion reloads the wrenches, which also reloads the steps that show the wrench's
  // cell.
  if (!acted_on_listed_row(delete_placed_wrench(selected_wrench), [this] { reload_wrenches(); })) return;
  clear_wrench_form();
  written();
}
