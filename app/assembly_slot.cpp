#include "app/assembly_slot.h"

#include "Misc/program_output.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"
#include "SQLerror_sqlite.h"
#include "app/CellCombo.h"
#include "app/cv_easy.h"
#include "app/main_window/main_corvan.h"
#include "datastore/infrastructure_store.h"
#include "datastore/search_rows.h"
#include "datastore/sequence_store.h"
#include "datastore/slot_store.h"
#include "rules/device_texts.h"
#include "rules/listed_row_outcome.h"
#include "rules/slot_csv.h"
#include "widgets/search_answer.h"
#include "widgets/toolkit_text.h"


assembly_slot::assembly_slot(glade_shared_data *shared_data) : assembly_slot_glade(shared_data) {
  set_status(norvane_tr("<big>Please connect the device</big>"));
  // Play follows what the two fields show: a row chosen, or its text edited or cleared. Told after
  // the fields' own handlers, so that the chosen cell and step are already taken.
  for (Gtk::SearchCombo3 *field : {static_cast<Gtk::SearchCombo3 *>(&cell_combo->get_combo()),
                                   static_cast<Gtk::SearchCombo3 *>(step_combo.get())})
    field->choice_changed().connect([this] { update_play_sensitivity(); });
  cell_combo->owner_allows = [this] { return input_allowed(); };
}

assembly_slot::~assembly_slot() = default;

const char *assembly_slot::state_text(int state) {
  switch (state) {
    case new_slot: return norvane_tr("New slot");
    case starting: return norvane_tr("Starting a step");
    case waiting: return norvane_tr("Wating for step completion");
    case completing: return norvane_tr("Completing a step");
    case canceled: return norvane_tr("Step Canceled");
    default: return norvane_tr("ERROR: invalid slot");
  }
}

void assembly_slot::init(main_corvan *window) {
  // A run waiting for its wrench stays as it is: reset, its row would wait for ever, and the results
  // the wrench brings back would complete nothing.
  if (main_window == window && state == waiting) return;
  main_window = window;
  state = new_slot;
  cell_combo->hide_new_button();
  reset();
  update_title();
}

bool assembly_slot::input_allowed() const {
  return !main_window || main_window->action_allowed(WindowAction::assembly_slot);
}

bool assembly_slot::wrench_connected() const { return main_window && main_window->get_machine()->connected; }
bool assembly_slot::results_stored() const { return !main_window->get_machine()->results_unstored; }
uint32_t assembly_slot::connected_serial() const { return main_window->get_machine()->serial_number(); }

void assembly_slot::set_status(const std::string &markup) { show_markup(*status_label, markup); }

void assembly_slot::update_title() {
  std::string title = std::string("(") + state_text(state) + ")";
  // The device name comes from the wrench: escaped, so that it shows as it is, and with what is no
  // UTF-8 replaced, or the markup would be refused whole.
  if (state > new_slot)
    title += " <big> " + escaped_device_name(device_type) + " - " + std::to_string(expected_serial) + "</big>";
  show_markup(*title_label, title);
  step_combo->child_focus(Gtk::DIR_TAB_FORWARD);
}

void assembly_slot::set_choosers_sensitive(bool sensitive) {
  for (Gtk::Widget *w : std::initializer_list<Gtk::Widget *>{operator_edit_toggle, order_edit_toggle,
                                                              serial_edit_toggle, step_combo.get()})
    w->set_sensitive(sensitive);
}

void assembly_slot::reset() {
  cell_combo->set_value(CellRecord());
  operator_entry->set_text("");
  order_entry->set_text("");
  serial_entry->set_text("");
  step_combo->clear_value();
  expected_serial = 0;
  slot_id = 0;
  chosen_step = SlotStep();
  sequence = SequenceRecord();
  update_play_sensitivity();
  set_choosers_sensitive(false);
  cell_combo->set_sensitive(false);
  cancel_button->set_sensitive(false);
}

void assembly_slot::start() {
  if (state != new_slot) return;
  expected_serial = connected_serial();
  device_type = main_window->get_device_name();
  set_choosers_sensitive(true);
  const CellRecord &fixed = main_window->easy_frame->fixed_cell;
  if (fixed.id == 0) {
    cell_combo->set_sensitive(true);
  } else {
    cell_combo->set_value(fixed);
    cell_combo->set_sensitive(false);
  }
  state = starting;
  update_title();
}

bool assembly_slot::play_ready() const {
  // Each field's value is the row it shows, or none; the step as chosen is the one shown.
  return state == starting && cell_combo->has_value() && step_combo->current_value() != 0 &&
         chosen_step.id == step_combo->current_value();
}

void assembly_slot::update_play_sensitivity() { play_button->set_sensitive(play_ready()); }

void assembly_slot::on_process_step_search(int *more, int context) {
  answer_search<SearchRows>(*step_combo, search_rows, more, context, [this](bool typed) {
    const int64_t cell = cell_combo->get_value().id;
    auto q = std::make_unique<SearchRows>(slot_step_search_statement(cell != 0, typed));
    if (cell) *q << cell;
    if (typed) *q << prefix_pattern(step_combo->entry_text());
    return q;
  }, &offered_steps);
}

void assembly_slot::forget_step() {
  step_combo->clear_value();
  chosen_step = SlotStep();
  sequence = SequenceRecord();
  update_play_sensitivity();
}

void assembly_slot::on_process_step_activated() {
  const int64_t id = step_combo->current_value();
  const std::optional<SlotStep> step = slot_step(id);
  const auto offered = offered_steps.find(id);
  // The step as the search offered it in the chosen cell, renamed, moved or deleted since: the field
  // is emptied.
  StoredRow found = StoredRow::as_loaded;
  if (!step)
    found = StoredRow::gone;
  else if ((offered != offered_steps.end() && offered->second != step->step) ||
           (cell_combo->get_value().id && step->cell_id != cell_combo->get_value().id))
    found = StoredRow::changed;
  if (!acted_on_listed_row(found, [this] { forget_step(); })) return;
  chosen_step = *step;
  sequence = load_sequence(step->sequence_id);
  update_play_sensitivity();
}

void assembly_slot::play() {
  uint8_t position = sequence.position;
  if (!main_window->find_sequence(sequence, position)) {
    show_error_box(TextComposition(norvane_tr("The sequence (%1:%2) used by this process is not contained on the "
                                              "device.\nPlease store the right sequence on device first."))
                       .arg(int(sequence.position))
                       .arg(sequence.name)
                       .str());
    return;
  }
  sequence.position = position;
  // The row first: a run the database does not hold is never started on the wrench, nor one of a
  // step that no longer runs the sequence chosen.
  StoredRow found = StoredRow::gone;
  int64_t id = 0;
  try {
    found = insert_shown_slot(chosen_step,
                              {chosen_step.id, expected_serial, operator_entry->get_text(),
                               main_window->easy_frame->key, int(waiting), serial_entry->get_text(),
                               order_entry->get_text()},
                              id);
  } catch (const SQLerror_sqlite &e) {
    show_db_error_box(e);
    return;
  }
  if (!acted_on_listed_row(found, [this] { forget_step(); })) return;
  slot_id = id;
  main_window->get_machine()->request_activate_joint(position);
  state = waiting;
  update_title();
  cancel_button->set_sensitive(true);
  update_play_sensitivity();
  set_choosers_sensitive(false);
  cell_combo->set_sensitive(false);
  set_status(norvane_tr("<big>Wait until the device become unlocked, unplug the device and and process the "
                        "sequence</big>"));
}

void assembly_slot::cancel() {
  finish_slot(slot_id, int(canceled));
  state = canceled;
  if (wrench_connected()) {
    set_status(norvane_tr("<big>Assembly slot canceled. Unplug the device</big>"));
    update_title();
  } else {
    device_disconnected();
  }
}

void assembly_slot::complete() {
  // Only the expected wrench's results count: another wrench read meanwhile tagged its own.
  const int n = slot_result_count(slot_id, expected_serial);
  finish_slot(slot_id, n == int(sequence.steps.size()) ? 3 : 5);
  export_slot_csv(slot_id, chosen_step);
  reset();
  state = new_slot;
  update_title();
  device_connected();
  set_status(norvane_tr("<big>Assembly slot completed. Unplug a device or start new assembly.</big>"));
}

void assembly_slot::device_connected() {
  program_line(repeat_stream::output, "AssemblySlot Connected Signal in :")
      << "AssemblySlot Connected Signal in :" << state;
  // Results the import could not store stay on the wrench: the run they belong to must not end
  // without them, nor may a new run begin and collect them when a later read stores them.
  const char *const unstored_text = norvane_tr(
      "<big>The results read from the device could not be stored. Unplug the device and connect it again to "
      "store them.</big>");
  switch (state) {
    case new_slot:
      if (!results_stored()) {
        set_status(unstored_text);
        break;
      }
      set_status(norvane_tr("<big>Enter assembly data and press 'play'</big>"));
      start();
      break;
    case waiting:
      if (connected_serial() != expected_serial)
        show_error_box(TextComposition(norvane_tr("The expected device serial number is %1. PLease Connect the right "
                                                  "device.\n(Currently connected serial number is %2)"))
                           .arg(std::to_string(expected_serial))
                           .arg(std::to_string(connected_serial()))
                           .str());
      else if (!results_stored())
        set_status(unstored_text);
      else
        complete();
      break;
    case completing:
      break;
    default:
      set_status("<big></big>");
      break;
  }
  step_combo->child_focus(Gtk::DIR_TAB_FORWARD);
}

void assembly_slot::device_disconnected() {
  switch (state) {
    case new_slot:
      break;
    case waiting:
      set_status(norvane_tr("<big>Connect the device with a completed sequence</big>"));
      break;
    default:
      reset();
      state = new_slot;
      update_title();
      set_status(norvane_tr("<big>Please connect the device</big>"));
      break;
  }
}

void assembly_slot::edit_toggled(Gtk::ToggleButton &toggle, Gtk::Entry &entry) {
  const bool down = toggle.get_active();
  entry.set_sensitive(down);
  if (down)
    entry.grab_focus();
  else
    step_combo->child_focus(Gtk::DIR_TAB_FORWARD);
}

void assembly_slot::on_operator_activate() { operator_edit_toggle->set_active(false); }
void assembly_slot::on_order_activate() { order_edit_toggle->set_active(false); }
void assembly_slot::on_serial_activate() { serial_edit_toggle->set_active(false); }
void assembly_slot::on_operator_edit_toggled() { edit_toggled(*operator_edit_toggle, *operator_entry); }
void assembly_slot::on_order_edit_toggled() { edit_toggled(*order_edit_toggle, *order_entry); }
void assembly_slot::on_serial_edit_toggled() { edit_toggled(*serial_edit_toggle, *serial_entry); }

void assembly_slot::on_cancel_clicked() {
  if (state == waiting) cancel();
}

// A click the toolkit delivers after Play greyed runs nothing either.
void assembly_slot::on_play_clicked() {
  if (play_ready()) play();
}
