/*
 * Builds the main window and drives its pages. The constructor applies the usage mode, fills the
 * cumulation, tare check and date filter widgets, checks the schema, and fills lists and language
 * combos only when the database is usable; the idle handler that polls the wrench conversation is
 * connected last, and only then. Page switches clear the lists' selections and close date popups,
 * and deferred_unselect carries one more unselect of the steps list into the next idle pass. The
 * machine member holds the connection state read by the results filter, the lock buttons and
 * connected_wrench.
 */
#include "app/main_corvan.h"

#include "SQLerror_sqlite.h"
#include "app/language_combos.h"
#include "app/main_window_rules.h"
#include "app/program_errors.h"
#include "app/torque_settings_dialog.h"
#include "Hooks/i18n.h"
#include "datastore/db_schema.h"
#include "Hooks/dialog_hook.h"
#include "widgets/ComboValueMap.h"

#include <glibmm/main.h>

#include <iostream>

// Set by each page switch and cleared by on_idle; the idle handler runs only for a usable
// database, so without one the flag stays set.
bool deferred_unselect = false;

namespace {

// A null widget or Show::keep changes nothing. Sensitivity follows visibility only when asked: for
// example, Show::hide with with_sensitivity set leaves the widget both hidden and insensitive.
void set_shown(Gtk::Widget *widget, Show show, bool with_sensitivity) {
  if (!widget || show == Show::keep) return;
  const bool on = show == Show::show;
  widget->set_visible(on);
  if (with_sensitivity) widget->set_sensitive(on);
}

}  // namespace

main_corvan::main_corvan(int usage_mode, const std::function<void()> &schema_ready)
    : machine(this), mode(usage_mode) {
  // The layout shows itself; the window appears when the program runs it, after the schema check's boxes.
  hide();
  // Step 4: the theme file styles the caption by this name.
  if (serial_number_caption) serial_number_caption->set_name("label_serial_number_name");
  // Step 5.
  main_notebook->set_current_page(0);
  // Both notebooks open on their first page; the results notebook's first page is the list, as
  // on_hide_filter_clicked sets it at the end.
  results_notebook->set_current_page(0);
  if (debug_flags_frame) debug_flags_frame->hide();
  // Runs before the schema check, so a terminal lookup in assembly mode can show its own database
  // error box.
  apply_usage_mode();

  // Steps 7 and 8.
  fill_cumulation_texts();
  ComboValueMap<int>::fill(*cumulation_combo, cumulation_texts);
  // The cumulation handler is connected only after key 0 is made active, so filling does not
  // refresh the results.
  ComboValueMap<int>::set_active_key(*cumulation_combo, cumulation_texts, 0);
  cumulation_connection = cumulation_combo->signal_changed().connect(sigc::mem_fun(*this, &main_corvan::on_cumulation_changed));
  // Step 9.
  filter_from_datewin->show_date(Ardelnix::Datum());
  filter_to_datewin->show_date(Ardelnix::Datum());
  // Pressing Enter in either date field refreshes the results at once; the reset button sets the
  // dates without this signal.
  date_from_connection = filter_from_datewin->signal_activate().connect(sigc::mem_fun(*this, &main_corvan::refresh_results));
  date_to_connection = filter_to_datewin->signal_activate().connect(sigc::mem_fun(*this, &main_corvan::refresh_results));
  // Step 10, the message texts, belongs to the messages page.
  // Step 11.
  if (version_label) version_label->set_markup(version_markup());
  if (revision_label) revision_label->set_markup(revision_markup());
  // Step 12.
  fill_tara_check_texts();
  if (tara_check_combo) {
    ComboValueMap<int>::fill(*tara_check_combo, tara_check_texts);
    // The tare check combo starts on key 1, not the first key as the cumulation combo does.
    ComboValueMap<int>::set_active_key(*tara_check_combo, tara_check_texts, 1);
  }

  // Step 13.
  std::string status;
  // The status text goes to stderr whatever the result; the callback shows the database id in
  // bold, escaped so that the id cannot be read as markup.
  usable = check_schema(status, static_cast<Gtk::Window *>(this), [this](const std::string &id) {
    if (db_revision_label) db_revision_label->set_markup("<b>" + Glib::Markup::escape_text(id) + "</b>");
  });
  std::cerr << status;
  if (usable) {
    // Called before the fillers, so the caller's work runs for any schema the check accepts, even
    // when a filler then fails.
    if (schema_ready) schema_ready();
    // Steps 14 to 19. A schema the check only accepted may lack what the fillers ask for: then the
    // window goes on as without a usable database.
    try {
      fill_lists();
      if (program_language_combo && wrench_language_combo)
        fill_language_combos({*program_language_combo, *wrench_language_combo, program_language_connection,
                              wrench_language_connection, this},
                             false);
    } catch (const SQLerror_sqlite &e) {
      show_db_error_box(e);
      // A filler's database error leaves the window open but unusable, so the idle handler below
      // is never connected.
      usable = false;
    }
  }
  // Step 20.
  on_hide_filter_clicked();
  // Connected last: no box of the construction lets the conversation call into a half-built window.
  if (usable) idle_connection = Glib::signal_idle().connect(sigc::mem_fun(*this, &main_corvan::on_idle), 200);
}

// Every kept connection is cut before the members go, so no idle pass, combo or date handler can
// call into a window being destroyed.
main_corvan::~main_corvan() {
  idle_connection.disconnect();
  sequence_name_connection.disconnect();
  identity_number_connection.disconnect();
  wrench_language_connection.disconnect();
  program_language_connection.disconnect();
  cumulation_connection.disconnect();
  date_from_connection.disconnect();
  date_to_connection.disconnect();
}

// mode_view decides each part from the usage mode. The save-assembly-object check is hidden and
// made insensitive in every mode.
void main_corvan::apply_usage_mode() {
  const ModeView view = mode_view(mode);
  set_shown(database_location_frame, view.database_location, false);
  set_shown(debug_flags_frame, view.debug_frame, false);
  set_shown(infrastructure_box, view.infrastructure, true);
  if (view.default_box_hidden) {
    default_box->set_sensitive(false);
    default_box->hide();
  }
  if (view.easy_frame) {
    easy_frame->show();
    easy_frame->set_sensitive(true);
  }
  // Only modes that show the assembly frame look up the terminal.
  if (view.recognise_terminal) recognise_terminal();
  top_notebook->set_current_page(view.top_page);
  if (save_assembly_object_check) {
    save_assembly_object_check->set_sensitive(false);
    save_assembly_object_check->hide();
  }
}

// A database error counts as an unknown terminal: the box is shown, and the frame stays
// insensitive until a later lookup succeeds.
void main_corvan::recognise_terminal() {
  bool known = false;
  try {
    known = easy_frame->recognise_terminal(this);
  } catch (const SQLerror_sqlite &e) {
    show_db_error_box(e);
  }
  if (!known) easy_frame->set_sensitive(false);
}

void main_corvan::fill_lists() {
  // Step 14: the panel in switch mode; the lists themselves are filled by the data store's fillers.
  if (preset_panel) preset_panel->init(this, "", true);
  tree_wrench_sequences->set_reorderable(true);
  init_device_trees();
  // Steps 16 and 17: the results and slot monitor lists get their columns with their fillers.
}

void main_corvan::init_device_trees() {
  if (preset_panel) {
    preset_panel->fill_mode_combos();
    // The panel starts from the current connection state; before any connect this is the machine's
    // initial flag.
    preset_panel->reset(machine.connected);
  }
  tree_wrench_sequences->set_standard_titles({norvane_tr("Id"), norvane_tr("Name"), norvane_tr("Joints")});
  // Multiple selection on these three lists lets the buttons act on several sequences or fasteners
  // at once.
  tree_database_sequences->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_wrench_sequences->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_fasteners->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_wrench_sequences->selection_cleared.connect(sigc::mem_fun(*this, &main_corvan::on_no_wrench_sequence_selected));
  tree_database_sequences->selection_cleared.connect(
      sigc::mem_fun(*this, &main_corvan::on_no_database_sequence_selected));
  tree_sequence_steps->selection_cleared.connect(sigc::mem_fun(*this, &main_corvan::on_no_step_selected));
  // sigc::hide drops the leaf_selected argument, as the handlers only enable buttons and do not
  // need the row.
  tree_wrench_sequences->leaf_selected.connect(
      sigc::hide(sigc::mem_fun(*this, &main_corvan::on_wrench_sequence_selected)));
  tree_database_sequences->leaf_selected.connect(
      sigc::hide(sigc::mem_fun(*this, &main_corvan::on_database_sequence_selected)));
  if (tree_messages) {
    tree_messages->get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    tree_messages->set_standard_titles({norvane_tr("No."), norvane_tr("Message"), norvane_tr("Status"), norvane_tr("Timepoint"), norvane_tr("Explanation")});
  }
}

void main_corvan::show_database_path(const std::string &path) {
  if (database_path_label) database_path_label->set_text(path);
  // The full path is both shown in the label and kept as the database button's tooltip.
  if (database_button) tooltips.set_tip(*database_button, path);
}

// --- idle

void main_corvan::step_conversation() { lsm_poll(&machine.ctx); }

// The conversation advances only when the machine says a poll is due, not on every idle pass.
bool main_corvan::on_idle() {
  try {
    if (machine.poll_due()) step_conversation();
    if (deferred_unselect) {
      // The steps list is unselected once more here, after the page switch, so a selection it gets
      // once the switch handler has returned is cleared too.
      tree_sequence_steps->get_selection()->unselect_all();
      deferred_unselect = false;
    }
  } catch (...) {
    // Any exception is reported and swallowed; the handler still returns true, so polling goes on
    // after an error.
    report_current_exception();
  }
  // Returning true keeps the idle source connected for the window's life; only the destructor
  // disconnects it.
  return true;
}

// --- navigation and pages

void main_corvan::show_main_page(int page) { main_notebook->set_current_page(page); }
// Each navigation toggle shows a fixed page index: start 0, settings 1, database 2, fastener data
// 3, messages 4.
void main_corvan::on_start_toggled() { show_main_page(0); }
void main_corvan::on_settings_toggled() { show_main_page(1); }
void main_corvan::on_database_toggled() { show_main_page(2); }
void main_corvan::on_fastener_data_toggled() { show_main_page(3); }
void main_corvan::on_messages_toggled() { show_main_page(4); }

void main_corvan::on_main_notebook_switch_page(GtkNotebookPage *, guint page_number) {
  // Page 3, the one the fastener data button shows, refreshes its results on every switch to it.
  if (page_number == 3) refresh_results();
  SimpleTree *const lists[] = {tree_wrench_sequences, tree_results, tree_fasteners, tree_database_sequences,
                               tree_sequence_steps};
  // Each switch clears the selections of all five lists, which runs their selection_cleared
  // handlers and makes the related buttons insensitive.
  for (SimpleTree *list : lists) list->get_selection()->unselect_all();
  current_sequence_id = -1;
  deferred_unselect = true;
  datewin *const dates[] = {calibration_datewin, filter_from_datewin, filter_to_datewin};
  // A date popup left open would otherwise stay over the next page.
  for (datewin *date : dates)
    if (date) date->close_popup();
}

// Swaps the assembly frame for the configuration boxes and opens page 5, which no navigation
// toggle reaches.
void main_corvan::show_configuration() {
  easy_frame->hide();
  easy_frame->set_sensitive(false);
  infrastructure_box->show();
  infrastructure_box->set_sensitive(true);
  default_box->set_sensitive(true);
  default_box->show();
  main_notebook->set_current_page(5);
  top_notebook->set_current_page(0);
}

// Reverses show_configuration and looks the terminal up again, so the frame is usable only if the
// terminal is still known.
void main_corvan::on_back_to_assembly_clicked() {
  default_box->set_sensitive(false);
  default_box->hide();
  easy_frame->show();
  easy_frame->set_sensitive(true);
  recognise_terminal();
  top_notebook->set_current_page(1);
  // A wrench that is already connected is handed to the frame as on a fresh connect.
  if (machine.connected) easy_frame->device_connected();
}

void main_corvan::on_database_location_clicked() {}

// --- results filter

uint32_t main_corvan::results_serial_filter() const {
  // 0 when no wrench is connected or the check is off; otherwise the results are filtered by the
  // connected wrench's serial.
  if (!machine.connected || !connected_device_only_check->get_active()) return 0;
  return lsm_serial(&machine.ctx);
}

void main_corvan::refresh_results() {
  // The results list is filled by the data store's filler with results_serial_filter().
}

void main_corvan::on_show_filter_clicked() {
  // Page 1 of the results notebook holds the filter; the list box is hidden while it is shown.
  results_notebook->set_current_page(1);
  results_list_box->hide();
  results_filter_box->show();
}

void main_corvan::on_hide_filter_clicked() {
  // Popups are closed first, so none stays open over the list once the filter box hides.
  filter_from_datewin->close_popup();
  filter_to_datewin->close_popup();
  results_notebook->set_current_page(0);
  results_list_box->show();
  results_filter_box->hide();
}

void main_corvan::on_reset_filter_clicked() {
  connected_device_only_check->set_active(false);
  filter_from_datewin->show_date(Ardelnix::Datum());
  filter_to_datewin->show_date(Ardelnix::Datum());
  // The cumulation key goes back to 0, the same default the constructor sets.
  ComboValueMap<int>::set_active_key(*cumulation_combo, cumulation_texts, 0);
  refresh_results();
}

void main_corvan::on_cumulation_changed() {
  std::cout << "time_cumulate changed" << std::endl;
  refresh_results();
}

void main_corvan::on_connection_changed(bool connected) {
  set_device_buttons_sensitive(connected);
  // The serial filter depends on the connection, so results shown on page 3 are refreshed at once.
  if (main_notebook->get_current_page() == 3) refresh_results();
}

// --- selections

void main_corvan::on_wrench_sequence_selected() {
  for (Gtk::ToolButton *b : {wrench_up_button, wrench_down_button, wrench_to_database_button, wrench_remove_button})
    b->set_sensitive(true);
}

void main_corvan::on_no_wrench_sequence_selected() {
  for (Gtk::ToolButton *b : {wrench_up_button, wrench_down_button, wrench_to_database_button, wrench_remove_button})
    b->set_sensitive(false);
}

void main_corvan::on_database_sequence_selected() {
  // The button is enabled only when at least one row is in fact selected.
  if (tree_database_sequences->get_selection()->count_selected_rows() > 0)
    database_to_wrench_button->set_sensitive(true);
}

void main_corvan::on_no_database_sequence_selected() { database_to_wrench_button->set_sensitive(false); }

void main_corvan::on_no_step_selected() {
  for (Gtk::ToolButton *b : {step_up_button, step_down_button, remove_step_button}) b->set_sensitive(false);
  // With no step selected, the fastener id and its result and sequence counts go back to 0.
  selected_fastener_id = 0;
  selected_fastener_results = 0;
  selected_fastener_sequences = 0;
}

// --- device settings page: the sensitivity rules

void main_corvan::on_cycles_to_calibration_toggled() {
  if (!cycles_check) return;
  // The cycles check controls both the reset-loads check and the spin; toggling it also clears
  // reset-loads.
  const bool on = cycles_check->get_active();
  reset_loads_check->set_sensitive(on);
  cycles_spin->set_sensitive(on);
  reset_loads_check->set_active(false);
  // Applying the reset-loads rule right away leaves the spin insensitive until reset-loads is
  // checked again.
  on_reset_loads_toggled();
}

void main_corvan::on_reset_loads_toggled() {
  if (reset_loads_check) cycles_spin->set_sensitive(reset_loads_check->get_active());
}

void main_corvan::on_date_of_calibration_toggled() {
  if (calibration_date_check) calibration_datewin->set_sensitive(calibration_date_check->get_active());
}

void main_corvan::on_password_toggled() {
  if (password_check) password_box->set_sensitive(password_check->get_active());
}

void main_corvan::on_calibration_date_changed() {
  if (calibration_datewin) calibration_datewin->clamp_day();
}

// --- locking

void main_corvan::on_lock_clicked() { machine.request_lock(1); }
void main_corvan::on_unlock_clicked() { machine.request_lock(255); }
void main_corvan::on_locking_state_clicked() { machine.request_lock(0); }

// --- accessors

std::string main_corvan::get_device_name() const { return device_name_of(machine.device_info.data() + 16); }

void main_corvan::clear_direct_input() {
  Gtk::Label *const labels[] = {direct_method_label,       direct_mode_label,         direct_extension_label,
                                direct_alert_label,        direct_m_minus_label,      direct_mt_label,
                                direct_m_plus_label,       direct_angle_minus_label,  direct_angle_target_label,
                                direct_angle_plus_label,   direct_mf_label};
  for (Gtk::Label *label : labels) label->set_text("");
}

void main_corvan::set_device_buttons_sensitive(bool sensitive) {
  save_parameters_button->set_sensitive(sensitive);
  read_again_button->set_sensitive(sensitive);
  if (set_defaults_button) set_defaults_button->set_sensitive(sensitive);
}

// Matches by name and step count only and takes the first match; position is written only when
// true is returned.
bool main_corvan::find_sequence(const SequenceRecord &wanted, uint8_t &position) const {
  for (const SequenceRecord &s : machine.sequences)
    if (s.name == wanted.name && s.steps.size() == wanted.steps.size()) {
      position = s.position;
      return true;
    }
  return false;
}

void main_corvan::report_lost_connection() {
  // Only a loss during a running transfer, as set_status marks it, gets a box.
  if (transfer_running) show_error_box(norvane_tr("Lost connection. Data transfer incomplete."));
}

// A snapshot of the machine's state at this call; the fastener panels read it through their owner
// to know the connected wrench.
WrenchState main_corvan::connected_wrench() const {
  WrenchState state;
  state.connected = machine.connected;
  state.range_code = machine.range_code();
  state.nominal_torque = machine.nominal_torque();
  state.device_type = lsm_device_type(&machine.ctx);
  return state;
}
