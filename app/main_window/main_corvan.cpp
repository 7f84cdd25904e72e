// The main window's frame: building it, the usage mode, the navigation radios, the idle handler, the
// one sensitivity rule applied to every action, and the information column beside every page.

#include "app/main_window/main_corvan.h"

#include "Misc/program_output.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Hooks/progress_pulse.h"
#include "SQLerror_sqlite.h"
#include "app/DataRow.h"
#include "app/assembly_slot.h"
#include "app/cv_easy.h"
#include "app/language_combos.h"
#include "app/infrastructur_config.h"
#include "rules/main_window_rules.h"
#include "rules/own_write_lists.h"
#include "rules/wrench_sequences.h"
#include "app/program_errors.h"
#include "app/torque_settings_dialog.h"
#include "datastore/db_schema.h"
#include "widgets/toolkit_text.h"

#include <glibmm/main.h>

#include <algorithm>
#include <iterator>

bool deferred_unselect = false;

namespace {

// What an idle pass waits while the link is not to be polled yet: as long as a poll that finds no
// wrench waits, so the window answers as quickly as then.
constexpr gulong idle_wait_us = 10000;

// How often a refill held back by a handler's loop looks whether the loop has ended.
constexpr unsigned refill_retry_ms = 50;

// The window the program's writes are told to: the last one built that still lives.
main_corvan *window_following_writes = nullptr;

void set_shown(Gtk::Widget *widget, Show show, bool with_sensitivity) {
  if (!widget || show == Show::keep) return;
  const bool on = show == Show::show;
  widget->set_visible(on);
  if (with_sensitivity) widget->set_sensitive(on);
}

// A chosen group row is no sequence, step or fastener to act on.
int selected_leaves(SimpleTree *tree) { return tree ? tree->selected_leaf_count() : 0; }

}  // namespace

main_corvan::main_corvan(UsageMode usage_mode, const std::function<void()> &schema_ready)
    : machine(this), mode(usage_mode) {
  // The layout shows itself; the window appears when the program runs it, after the schema check's boxes.
  hide();
  set_progress_pulse([this] { pulse_progress_window(); });
  style_header();
  main_notebook->set_current_page(int(MainPage::home));
  Gtk::RadioButton::Group navigation = start_radio->get_group();
  no_page_radio.set_group(navigation);
  results_notebook->set_current_page(0);
  if (debug_flags_frame) debug_flags_frame->hide();
  apply_usage_mode();
  init_results_filter();
  show_program_version();
  init_tara_check();
  init_message_texts();
  init_identity_entry();

  std::string status;
  usable = check_schema(status, static_cast<Gtk::Window *>(this), [this](const std::string &id) {
    if (db_revision_label) show_markup(*db_revision_label, "<b>" + markup_text(id) + "</b>");
  });
  program_line(repeat_stream::error) << status;
  if (usable && schema_ready) schema_ready();
  // The terminal's name and cell are kept in the database: asked for once the check made it usable.
  if (mode_view(mode).recognise_terminal) recognise_terminal();
  if (usable) {
    // A schema the check only accepted may lack what the fillers ask for: then the window goes on as
    // without a usable database.
    try {
      fill_lists();
      if (program_language_combo && wrench_language_combo)
        fill_language_combos(language_combos(), false);
    } catch (const SQLerror_sqlite &e) {
      show_db_error_box(e);
      usable = false;
    }
  }
  on_hide_filter_clicked();
  update_sensitivity();
  // Connected last: no box of the construction lets the conversation call into a half-built window.
  if (usable) {
    // What the construction wrote (the schema's repairs, a terminal registered) the lists show already.
    take_own_writes();
    follow_own_writes();
    connect_idle();
  }
}

main_corvan::~main_corvan() {
  set_progress_pulse(nullptr);
  if (following_writes && window_following_writes == this) {
    set_own_write_listener(nullptr);
    window_following_writes = nullptr;
  }
  refill_connection.disconnect();
  idle_connection.disconnect();
  set_results_cumulation_source({});
  sequence_name_connection.disconnect();
  identity_number_connection.disconnect();
  wrench_language_connection.disconnect();
  program_language_connection.disconnect();
  cumulation_connection.disconnect();
  date_from_connection.disconnect();
  date_to_connection.disconnect();
}

// --- construction

void main_corvan::style_header() {
  // The theme file styles the caption by this name.
  if (serial_number_caption) serial_number_caption->set_name("label_serial_number_name");
}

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
  top_notebook->set_current_page(view.top_page);
  main_notebook->set_show_tabs(view.page_tabs);
  if (save_assembly_object_check) {
    save_assembly_object_check->set_sensitive(false);
    save_assembly_object_check->hide();
  }
}

void main_corvan::show_program_version() {
  if (version_label) show_markup(*version_label, version_markup());
  if (revision_label) show_markup(*revision_label, revision_markup());
}

// The frame stays open whatever the outcome, for its preferences button, the way to the setup page;
// the slot of a terminal not recognised is closed by the sensitivity rule.
void main_corvan::recognise_terminal() {
  // Without a usable database a registered name would be lost: the operator is not asked, and the
  // setup page has nothing to show.
  if (!usable) {
    easy_frame->set_sensitive(false);
    return;
  }
  try {
    easy_frame->recognise_terminal(this);
  } catch (const SQLerror_sqlite &e) {
    show_db_error_box(e);
  }
}

void main_corvan::fill_lists() {
  init_preset_panel();
  init_sequence_trees();
  init_sequence_editor();
  fill_sequences(machine.connected);
  init_fastener_tree();
  init_message_tree();
  load_program_settings();
  init_results_list();
  init_slot_monitor_list();
}

// --- the lists

void main_corvan::refill_written(const std::vector<ShownList> &also) {
  // What the fills store themselves (a terminal's missing cell) they show already; told, it would
  // have the lists filled again for good where the stored row never reads as it was written.
  struct Refilling {
    bool &flag;
    explicit Refilling(bool &f) : flag(f) { flag = true; }
    ~Refilling() {
      take_own_writes();
      flag = false;
    }
  } refilling_now(refilling);
  refill_connection.disconnect();
  refill_held_back = false;
  const std::vector<ShownList> lists = both_lists(lists_to_refill(take_own_writes()), also);
  const auto refills = [&lists](ShownList list) { return std::find(lists.begin(), lists.end(), list) != lists.end(); };
  if (refills(ShownList::fasteners)) fill_fasteners(machine.connected);
  if (refills(ShownList::library_sequences) || refills(ShownList::library_entries)) {
    keeping_editor = true;
    try {
      fill_sequences(machine.connected);
      if (current_sequence_id > 0) select_sequence_row(current_sequence_id);
    } catch (...) {
      keeping_editor = false;
      throw;
    }
    keeping_editor = false;
  }
  // Not refresh_results: the import's own refill comes while it still counts as running.
  if (refills(ShownList::results)) fill_results(results_serial_filter());
  infrastructure_setup->refill(lists);
  update_sensitivity();
}

void main_corvan::follow_own_writes() {
  following_writes = true;
  window_following_writes = this;
  set_own_write_listener([this] { schedule_refill(); });
}

void main_corvan::schedule_refill() {
  // A refill held back by a handler's loop is looked at again as soon as a commit comes: the loop
  // may have ended.
  if (refilling || (refill_connection.connected() && !refill_held_back)) return;
  refill_connection.disconnect();
  refill_held_back = false;
  refill_connection = Glib::signal_idle().connect(sigc::mem_fun(*this, &main_corvan::refill_when_idle));
}

bool main_corvan::refill_when_idle() {
  // Inside a loop a handler runs (a box, a dialog, the import's pulse) the handler is not done with
  // what it holds, and the import's rows are not the user's yet: the lists wait for its end. The
  // import fills them itself when it is done.
  if (g_main_depth() > 1 || importing) {
    refill_held_back = true;
    refill_connection = Glib::signal_timeout().connect(sigc::mem_fun(*this, &main_corvan::refill_when_idle),
                                                       refill_retry_ms);
    return false;
  }
  refill_held_back = false;
  try {
    refill_written();
  } catch (...) {
    report_current_exception();
  }
  return false;
}

// --- idle

void main_corvan::connect_idle() {
  idle_connection = Glib::signal_idle().connect(sigc::mem_fun(*this, &main_corvan::on_idle), 200);
}

void main_corvan::step_conversation() { lsm_poll(&machine.ctx); }

bool main_corvan::on_idle() {
  try {
    // Before the poll time the pass waits a little instead of returning at once: an idle handler
    // that returns at once is called again at once and keeps a core busy for the whole wait.
    if (machine.poll_due())
      step_conversation();
    else
      g_usleep(idle_wait_us);
    if (close_when_written && !machine.write_under_way()) hide();
    if (deferred_unselect) {
      tree_sequence_steps->get_selection()->unselect_all();
      deferred_unselect = false;
    }
  } catch (...) {
    report_current_exception();
  }
  return true;
}

bool main_corvan::on_delete_event(GdkEventAny *event) {
  if (!machine.write_under_way()) return main_corvan_glade::on_delete_event(event);
  // Ended now, the program would leave the wrench a part of the image, and the user's save undone.
  if (!close_when_written)
    show_message(static_cast<Gtk::Window *>(this),
                 norvane_tr("Data is being saved on the wrench. Norvane closes when the save has ended."), dialog_info);
  close_when_written = true;
  // The box's own loop went on with the write, which may have ended meanwhile.
  if (!machine.write_under_way()) hide();
  return true;
}

// --- navigation

void main_corvan::show_main_page(MainPage page) {
  if (!following_tab) main_notebook->set_current_page(int(page));
}
void main_corvan::on_start_toggled() { show_main_page(MainPage::home); }
void main_corvan::on_settings_toggled() { show_main_page(MainPage::presets); }
void main_corvan::on_database_toggled() { show_main_page(MainPage::database); }
void main_corvan::on_fastener_data_toggled() { show_main_page(MainPage::fastener_data); }
void main_corvan::on_messages_toggled() { show_main_page(MainPage::messages); }

void main_corvan::on_main_notebook_switch_page(GtkNotebookPage *, guint page_number) {
  const MainPage page = MainPage(page_number);
  // A page chosen by its tab (modes with tabs) shows its radio chosen as well, and a page without a
  // radio none; first, whatever its refresh meets.
  Gtk::RadioButton *const radios[] = {start_radio, settings_radio, database_radio, fastener_data_radio,
                                      messages_radio};
  Gtk::RadioButton *const radio = page_number < std::size(radios) ? radios[page_number] : &no_page_radio;
  if (radio && !radio->get_active()) {
    // The radio going off would show its own page again in the middle of this switch.
    following_tab = true;
    radio->set_active(true);
    following_tab = false;
  }
  if (page == MainPage::fastener_data) {
    refresh_results();
    tree_results->hold_attach(false);
  }
  // The import's rows so far are not the user's to see or act on: the import refills the lists
  // when it is done, and the setup page shows what it showed.
  const bool refill = usable && !importing;
  if (page == MainPage::infrastructure && refill) infrastructure_setup->refresh(this);
  if (page == MainPage::home && refill) fill_sequences(machine.connected);
  SimpleTree *const lists[] = {tree_wrench_sequences, tree_results, tree_fasteners, tree_database_sequences,
                               tree_sequence_steps};
  for (SimpleTree *list : lists) list->get_selection()->unselect_all();
  if (usable) clear_sequence_editor();
  deferred_unselect = true;
  datewin *const dates[] = {calibration_datewin, filter_from_datewin, filter_to_datewin};
  for (datewin *date : dates)
    if (date) date->close_popup();
  update_sensitivity();
}

// --- sensitivity

bool main_corvan::action_allowed(WindowAction action) const {
  return allows(sensitive_actions(window_state()), action);
}

WindowState main_corvan::window_state() const {
  WindowState s;
  s.database_usable = usable;
  s.connected = machine.connected;
  s.wrench_on_line = machine.wrench_on_line();
  s.read_withheld = machine.read_withheld();
  s.transfer_running = machine.transfer_running();
  s.wrench_sequences_selected = selected_leaves(tree_wrench_sequences);
  const int wrench_row = chosen_wrench_sequence();
  s.wrench_row_above = wrench_move_target(machine.sequences, wrench_row, -1) >= 0;
  s.wrench_row_below = wrench_move_target(machine.sequences, wrench_row, +1) >= 0;
  s.database_sequences_selected = selected_leaves(tree_database_sequences);
  s.steps_selected = selected_leaves(tree_sequence_steps);
  s.fasteners_selected = selected_leaves(tree_fasteners);
  s.device_buttons_held = device_buttons_held;
  s.active_message_selected = active_message_selected();
  s.messages_edited = messages_edited;
  s.sequence_open = current_sequence_id >= 0;
  s.sequence_new = sequence_new;
  s.sequence_steps_changed = sequence_steps_changed;
  s.results_leaf_selected = results_leaf_selected;
  s.importing = importing;
  s.restart_due = machine.restart_due();
  s.terminal_recognised = easy_frame && easy_frame->terminal_valid;
  return s;
}

bool main_corvan::wrench_takes_request() const {
  if (wrench_takes_user_request(window_state())) return true;
  show_error_box(norvane_tr("The wrench is busy with a transfer. Nothing was sent: try again when it has ended."));
  return false;
}

bool main_corvan::wrench_free_after_question() const {
  if (device_free(window_state())) return true;
  // The user agreed: a save that silently does not happen would pass for done.
  show_error_box(norvane_tr("The wrench is no longer ready (it was disconnected or is busy). Nothing was saved on "
                            "the wrench."));
  return false;
}

std::vector<std::pair<WindowAction, Gtk::Widget *>> main_corvan::action_widgets() const {
  using A = WindowAction;
  return {
      {A::save_parameters, save_parameters_button},
      {A::read_again, read_again_button},
      {A::wrench_up, wrench_up_button},
      {A::wrench_down, wrench_down_button},
      {A::wrench_to_database, wrench_to_database_button},
      {A::wrench_remove, wrench_remove_button},
      {A::database_to_wrench, database_to_wrench_button},
      {A::set_defaults, set_defaults_button},
      {A::new_sequence, new_sequence_button},
      {A::save_sequence, save_steps_button},
      {A::sequence_name, sequence_name_entry},
      {A::copy_sequence, copy_sequence_button},
      {A::delete_sequence, delete_sequence_button},
      {A::step_up, step_up_button},
      {A::step_down, step_down_button},
      {A::remove_step, remove_step_button},
      {A::add_step, add_step_button},
      {A::copy_fastener, copy_fastener_button},
      {A::new_fastener, new_fastener_button},
      {A::edit_fastener, edit_fastener_button},
      {A::delete_fastener, delete_fastener_button},
      {A::show_filter, show_filter_button},
      {A::hide_filter, hide_filter_button},
      {A::reset_filter, reset_filter_button},
      {A::delete_results, delete_results_button},
      {A::delete_message, delete_message_button},
      {A::save_messages, save_messages_button},
      {A::back_to_assembly, back_to_assembly_button},
      {A::database_location, database_button},
      {A::lock, lock_button},
      {A::unlock, unlock_button},
      {A::locking_state, locking_state_button},
      {A::program_options, delete_on_connect_check},
      {A::program_options, connected_device_only_check},
      {A::program_language, program_language_combo},
      {A::wrench_language, wrench_language_combo},
      {A::infrastructure_setup, infrastructure_setup},
      // the easy frame's way to the setup page
      {A::infrastructure_setup, easy_frame ? easy_frame->preferences_button : nullptr},
      {A::assembly_slot, easy_frame ? easy_frame->slot : nullptr},
      {A::stored_list_layout, tree_results},
      {A::stored_list_layout, tree_slot_monitor},
  };
}

void main_corvan::update_sensitivity() {
  const WindowActions on = sensitive_actions(window_state());
  for (const auto &[action, widget] : action_widgets())
    if (widget) widget->set_sensitive(allows(on, action));
}

// --- the information column and the two transfer buttons

std::string main_corvan::get_device_name() const { return device_name_of(machine.device_name_field()); }

void main_corvan::clear_direct_input() {
  Gtk::Label *const labels[] = {direct_method_label,       direct_mode_label,         direct_extension_label,
                                direct_alert_label,        direct_m_minus_label,      direct_mt_label,
                                direct_m_plus_label,       direct_angle_minus_label,  direct_angle_target_label,
                                direct_angle_plus_label,   direct_mf_label};
  for (Gtk::Label *label : labels) label->set_text("");
}

// The conversation lets go of the buttons when it polls idle again; the sensitivity rule still
// keeps them insensitive without a wrench or while a transfer runs.
void main_corvan::set_device_buttons_sensitive(bool sensitive) {
  device_buttons_held = !sensitive;
  update_sensitivity();
}

void main_corvan::on_save_parameters_clicked() {
  // Read before anything changes: a date the widget cannot give counts as the wrench's own.
  calibration_datewin->clamp_day();
  Ardelnix::Datum shown;
  try {
    shown = calibration_datewin->read_date();
  } catch (...) {
  }
  if (!machine.write_allowed()) return;
  if (set_defaults_button->get_sensitive()) {
    if (!ask_question(static_cast<Gtk::Window *>(this),
                      norvane_tr("Saving the parameters clears all fastener data too.\nDo you want to save now?")))
      return;
    // The question's own loop may have let a read begin meanwhile: a save then would build its image
    // from the half-read lists.
    if (!wrench_free_after_question()) return;
  }
  device_buttons_held = true;
  update_sensitivity();

  DeviceSettingsPage page = device_settings_page();
  page.date = calibration_date_to_save(shown, machine.device_settings);
  if (page.date != shown) calibration_datewin->show_date(page.date);
  if (page.reset_loads) {
    cycles_spin->update();
    page.cycles = cycles_spin->get_value_as_int();
    reset_loads_check->set_active(false);
  }
  // A date past what the wrench's 32 bits hold would reach it as another one.
  if (!device_settings_fit(page)) {
    show_error_box(norvane_tr("There are target values out of device measure range. Saving data not possible"));
    set_device_buttons_sensitive(true);
    return;
  }
  uint16_t mask = 0x1FFF;
  machine.direct_preset = preset_panel->get_joint(&mask);
  set_switch_mask(machine.device_settings, mask);
  encode_device_settings(page, lsm_device_type(&machine.ctx), machine.device_settings);
  set_status(norvane_tr("idle"), false);
  // Refused, the conversation said why; Save stays offered.
  if (!machine.start_writing()) set_device_buttons_sensitive(true);
}

void main_corvan::on_read_again_clicked() {
  set_status(norvane_tr("idle"), false);
  machine.start_reading();
}

void main_corvan::on_connection_changed(bool connected) {
  // Without a wrench the fastener list is no longer cut to the last wrench's range.
  if (!connected) fill_fasteners(false);
  fill_sequences(connected);
  update_sensitivity();
  if (MainPage(main_notebook->get_current_page()) == MainPage::fastener_data) refresh_results();
}

void main_corvan::report_lost_connection(bool transfer_cut) {
  if (transfer_cut) show_error_box(norvane_tr("Lost connection. Data transfer incomplete."));
}
