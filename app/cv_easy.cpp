/*
 * Identifies this PC as a terminal by the key of its first network adapter, registering a name and
 * cell through a dialog when none is stored, then binds the assembly slot to the window. Device
 * events reach the slot only once it is bound. Each failure path clears the identity and leaves
 * terminal_valid false.
 */
#include "app/cv_easy.h"

#include "Misc/program_output.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"
#include "app/CellCombo.h"
#include "app/assembly_slot.h"
#include "app/main_window/main_corvan.h"
#include "app/new_terminal_dialog.h"
#include "datastore/terminal_store.h"
#include "platform/adapter_addresses.h"
#include "rules/listed_row_outcome.h"

#include <optional>

cv_easy::cv_easy(glade_shared_data *shared_data) : cv_easy_glade(shared_data) {}

bool cv_easy::recognise_terminal(main_corvan *window) {
  const std::vector<std::string> adapters = adapter_addresses();
  parent_window = window;
  if (adapters.empty()) {
    // Without an address there is no key to store anything under: as if the operator cancelled.
    program_line(repeat_stream::error) << "no network adapter: the terminal cannot be recognised";
    show_error_box(norvane_tr("This PC has no network adapter: it cannot be recognised as a terminal, and no "
                              "wrench is read in the assembly slot."));
    // Cleared so that nothing from an earlier call stays.
    key.clear();
    name.clear();
    terminal_valid = false;
    return false;
  }
  key = adapter_key(adapters.front());
  TerminalSettings terminal = terminal_settings(key);
  // An empty stored name is taken as unregistered, and only then is the dialog run.
  if (terminal.name.empty() && !register_terminal(terminal)) {
    name.clear();
    terminal_valid = false;
    return false;
  }
  name = terminal.name;
  const std::optional<CellRecord> cell = find_cell(terminal.cell_id);
  if (!cell)
    show_error_box(TextComposition(norvane_tr("The cell stored for this terminal (id %1) is missing: the cell is "
                                              "chosen for each slot until the terminal is given a cell again "
                                              "in the infrastructure setup."))
                       .arg(terminal.cell_id)
                       .str());
  // A missing cell leaves an empty CellRecord, whose zero id makes the slot let the operator
  // choose a cell for each run.
  fixed_cell = cell.value_or(CellRecord());
  slot->init(window);
  terminal_valid = true;
  return true;
}

bool cv_easy::register_terminal(TerminalSettings &terminal) {
  new_terminal_dialog dialog;
  if (parent_window) dialog.set_transient_for(*parent_window);
  for (;;) {
    while (terminal.name.empty()) {
      // Cancelling the dialog ends registration with false.
      if (!is_yes_answer(dialog.run())) return false;
      terminal.name = dialog.name_entry->get_text();
    }
    // When the cell field fails fields_show_values, the name is cleared so the dialog runs again.
    if (!fields_show_values(dialog.shown_cell())) {
      terminal.name.clear();
      continue;
    }
    const CellRecord cell = dialog.get_cell();
    // Refused: the dialog comes again with its cell chooser emptied, which then searches what is stored.
    if (acted_on_listed_row(::register_terminal(terminal.key, terminal.name, cell),
                            [&] { dialog.cell_combo->set_value(CellRecord()); })) {
      // Only an accepted registration writes the cell id back into the caller's settings.
      terminal.cell_id = cell.id;
      return true;
    }
    // Refused: the empty name opens the dialog again on the next pass.
    terminal.name.clear();
  }
}

bool cv_easy::get_slot_id(int64_t &slot_id) const {
  slot_id = slot->get_slot_id();
  return slot_id != 0;
}

void cv_easy::device_connected() {
  if (slot->is_bound()) slot->device_connected();
}

void cv_easy::device_disconnected() {
  if (slot->is_bound()) slot->device_disconnected();
}

bool cv_easy::run_waiting() const { return slot->is_bound() && slot->get_state() == assembly_slot::waiting; }

void cv_easy::on_preferences_clicked() {
  if (parent_window && parent_window->setup_allowed()) parent_window->show_configuration();
}
