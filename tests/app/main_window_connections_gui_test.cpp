// The main window's 47 connections under Xvfb: every widget signal of a built action, and every one
// that is no action, reaches exactly its handler in the window class, before or after the widget's
// own handling as the window needs it; the signals of actions not built yet and the widgets left to
// the window class reach none.

#include "app/generated/main_corvan_glade.h"

#include "Misc/Datum.h"
#include "rules/window_actions.h"

#include <gtest/gtest.h>
#include <gtkmm/toggletoolbutton.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "gui_support.h"
#include "main_window_recorder.h"

namespace {

class MainWindowConnections : public MainWindowTest {};

// Where a handler runs: ahead of the widget's own handling, behind it, or on a signal of the date
// field, which has no handling of its own.
enum class Runs { before, after, plain };

// A probe that logs "probe" into the window's calls, whatever the signal's arguments; it lets a
// boolean signal go on.
void probe_marshal(GClosure *closure, GValue *result, guint, const GValue *, gpointer, gpointer) {
  // The closure's data is the calls vector given at connect time, so the probe's entry lands in
  // the same list the window class records into. Where "probe" sits next to the handler's own
  // entry shows on which side the handler ran.
  static_cast<std::vector<std::string> *>(closure->data)->push_back("probe");
  // A boolean result, as from key-release-event, is set to FALSE ("not handled"). Emission then
  // goes on to the handlers behind the probe; a TRUE here would cut them off and hide an
  // after-handler.
  if (result && G_VALUE_HOLDS_BOOLEAN(result)) g_value_set_boolean(result, FALSE);
}

// Connects the probe ahead of the widget's own handling. The window's handlers were connected
// earlier: one connected before runs ahead of the probe, one connected after runs behind it.
gulong connect_probe(Gtk::Widget &widget, const char *signal, std::vector<std::string> &calls) {
  // The closure points at calls without owning it, so the vector must outlive the connection. The
  // test disconnects the probe right after each row fires.
  GClosure *closure = g_closure_new_simple(sizeof(GClosure), &calls);
  g_closure_set_marshal(closure, probe_marshal);
  // With after set to FALSE the probe joins the normal handlers. It was connected last, so it runs
  // behind every non-after handler of the window and ahead of every after-handler.
  return g_signal_connect_closure(widget.gobj(), signal, closure, FALSE);
}

// A tool button clicked as the user clicks it: through the button inside it.
void click(Gtk::ToolButton &tool) { gtk_button_clicked(GTK_BUTTON(gtk_bin_get_child(GTK_BIN(tool.gobj())))); }

// Inverting the current state makes "toggled" fire on every call whatever the check held before;
// setting the same value again would emit nothing.
void flip(Gtk::ToggleButton &check) { check.set_active(!check.get_active()); }

// A key released in a widget, as the toolkit delivers it.
void release_key(Gtk::Widget &widget, guint keyval) {
  // Realizing gives the widget its GdkWindow; before that get_window() has nothing to put into the
  // event.
  gtk_widget_realize(widget.gobj());
  GdkEvent *event = gdk_event_new(GDK_KEY_RELEASE);
  // The event takes its own reference to the window, and gdk_event_free releases it below, so the
  // count stays balanced.
  event->key.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  // Delivered at once through the widget's event signals, without the main loop, so the handler's
  // entry is recorded before this returns.
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

// The handlers that carry an action of the window; the others (navigation, checks, the date field,
// the page switch) are always connected.
const std::map<std::string, WindowAction> action_of = {
    {"on_save_parameters_clicked", WindowAction::save_parameters},
    {"on_read_again_clicked", WindowAction::read_again},
    {"on_move_up_clicked", WindowAction::wrench_up},
    {"on_move_down_clicked", WindowAction::wrench_down},
    {"on_copy_to_database_clicked", WindowAction::wrench_to_database},
    {"on_remove_from_wrench_clicked", WindowAction::wrench_remove},
    {"on_add_to_wrench_clicked", WindowAction::database_to_wrench},
    {"on_set_to_defaults_clicked", WindowAction::set_defaults},
    {"on_new_sequence_clicked", WindowAction::new_sequence},
    {"on_save_sequence_clicked", WindowAction::save_sequence},
    {"on_sequence_name_key_release", WindowAction::save_sequence},
    {"on_copy_sequence_clicked", WindowAction::copy_sequence},
    {"on_delete_sequence_clicked", WindowAction::delete_sequence},
    {"on_step_up_clicked", WindowAction::step_up},
    {"on_step_down_clicked", WindowAction::step_down},
    {"on_remove_step_clicked", WindowAction::remove_step},
    {"on_add_step_clicked", WindowAction::add_step},
    {"on_copy_fastener_clicked", WindowAction::copy_fastener},
    {"on_new_fastener_clicked", WindowAction::new_fastener},
    {"on_edit_fastener_clicked", WindowAction::edit_fastener},
    {"on_delete_fastener_clicked", WindowAction::delete_fastener},
    {"on_show_filter_clicked", WindowAction::show_filter},
    {"on_reset_filter_clicked", WindowAction::reset_filter},
    {"on_delete_results_clicked", WindowAction::delete_results},
    {"on_hide_filter_clicked", WindowAction::hide_filter},
    {"on_delete_message_clicked", WindowAction::delete_message},
    {"on_save_messages_clicked", WindowAction::save_messages},
    {"on_back_to_assembly_clicked", WindowAction::back_to_assembly},
    {"on_database_location_clicked", WindowAction::database_location},
    {"on_lock_clicked", WindowAction::lock},
    {"on_unlock_clicked", WindowAction::unlock},
    {"on_locking_state_clicked", WindowAction::locking_state},
};

// A handler missing from action_of (navigation, checks, the date field, the page switch) always
// counts as connected. Of the action handlers, only the database location's is taken as not built.
bool connected(const std::string &handler) {
  const auto action = action_of.find(handler);
  return action == action_of.end() || action->second != WindowAction::database_location;
}

// One row of the table: the handler name expected in the calls, the widget and signal the probe
// goes on, the expected side, and the step that fires the signal. A null signal marks the date
// field, which gets no probe.
struct Connection {
  const char *handler;
  Gtk::Widget *widget;
  const char *signal;
  Runs runs;
  std::function<void()> fire;
};

// For each row, the calls must show exactly the probe and the handler in the row's order, or the
// probe alone where the action is not built.
TEST_F(MainWindowConnections, EveryConnectedSignalReachesExactlyItsHandlerOnItsSide) {
  RecordingMainWindow &w = *window;
  // The message is streamed only on failure, so front() is read only from a non-empty vector.
  EXPECT_TRUE(w.calls.empty()) << "building the window called " << w.calls.front();
  EXPECT_TRUE(w.switch_page_connection.connected());
  // Short names that keep the table rows within one line.
  const Runs before = Runs::before, after = Runs::after;
  // Radios and checks are toggled one at a time here; a radio switch (two toggles) is checked below.
  const std::vector<Connection> connections = {
      {"on_settings_toggled", w.settings_radio, "toggled", after, [&] { w.settings_radio->toggled(); }},
      {"on_database_toggled", w.database_radio, "toggled", after, [&] { w.database_radio->toggled(); }},
      {"on_fastener_data_toggled", w.fastener_data_radio, "toggled", after, [&] { w.fastener_data_radio->toggled(); }},
      {"on_messages_toggled", w.messages_radio, "toggled", after, [&] { w.messages_radio->toggled(); }},
      {"on_start_toggled", w.start_radio, "toggled", after, [&] { w.start_radio->toggled(); }},
      {"on_save_parameters_clicked", w.save_parameters_button, "clicked", after,
       [&] { w.save_parameters_button->clicked(); }},
      {"on_read_again_clicked", w.read_again_button, "clicked", after, [&] { w.read_again_button->clicked(); }},
      {"on_move_up_clicked", w.wrench_up_button, "clicked", after, [&] { click(*w.wrench_up_button); }},
      {"on_move_down_clicked", w.wrench_down_button, "clicked", after, [&] { click(*w.wrench_down_button); }},
      {"on_copy_to_database_clicked", w.wrench_to_database_button, "clicked", after,
       [&] { click(*w.wrench_to_database_button); }},
      {"on_remove_from_wrench_clicked", w.wrench_remove_button, "clicked", after,
       [&] { click(*w.wrench_remove_button); }},
      {"on_add_to_wrench_clicked", w.database_to_wrench_button, "clicked", after,
       [&] { click(*w.database_to_wrench_button); }},
      {"on_cycles_to_calibration_toggled", w.cycles_check, "toggled", after, [&] { flip(*w.cycles_check); }},
      {"on_calibration_date_changed", w.calibration_datewin, nullptr, Runs::plain,
       [&] { w.calibration_datewin->show_date(Ardelnix::Datum(1, 3, 2027)); }},
      {"on_reset_loads_toggled", w.reset_loads_check, "toggled", after, [&] { flip(*w.reset_loads_check); }},
      {"on_date_of_calibration_toggled", w.calibration_date_check, "toggled", after,
       [&] { flip(*w.calibration_date_check); }},
      {"on_password_toggled", w.password_check, "toggled", after, [&] { flip(*w.password_check); }},
      {"on_set_to_defaults_clicked", w.set_defaults_button, "clicked", before,
       [&] { w.set_defaults_button->clicked(); }},
      {"on_delete_data_on_connect_toggled", w.delete_on_connect_check, "toggled", after,
       [&] { flip(*w.delete_on_connect_check); }},
      {"on_save_assembly_object_data_toggled", w.save_assembly_object_check, "toggled", after,
       [&] { flip(*w.save_assembly_object_check); }},
      {"on_new_sequence_clicked", w.new_sequence_button, "clicked", after, [&] { click(*w.new_sequence_button); }},
      {"on_save_sequence_clicked", w.sequence_name_entry, "activate", before,
       [&] { w.sequence_name_entry->activate(); }},
      {"on_sequence_name_key_release", w.sequence_name_entry, "key-release-event", before,
       [&] { release_key(*w.sequence_name_entry, GDK_Escape); }},
      {"on_copy_sequence_clicked", w.copy_sequence_button, "clicked", after, [&] { click(*w.copy_sequence_button); }},
      {"on_delete_sequence_clicked", w.delete_sequence_button, "clicked", after,
       [&] { click(*w.delete_sequence_button); }},
      {"on_step_up_clicked", w.step_up_button, "clicked", after, [&] { click(*w.step_up_button); }},
      {"on_step_down_clicked", w.step_down_button, "clicked", after, [&] { click(*w.step_down_button); }},
      {"on_save_sequence_clicked", w.save_steps_button, "clicked", after, [&] { click(*w.save_steps_button); }},
      {"on_remove_step_clicked", w.remove_step_button, "clicked", after, [&] { click(*w.remove_step_button); }},
      {"on_add_step_clicked", w.add_step_button, "clicked", after, [&] { click(*w.add_step_button); }},
      {"on_copy_fastener_clicked", w.copy_fastener_button, "clicked", after, [&] { click(*w.copy_fastener_button); }},
      {"on_new_fastener_clicked", w.new_fastener_button, "clicked", after, [&] { click(*w.new_fastener_button); }},
      {"on_edit_fastener_clicked", w.edit_fastener_button, "clicked", after, [&] { click(*w.edit_fastener_button); }},
      {"on_delete_fastener_clicked", w.delete_fastener_button, "clicked", before,
       [&] { click(*w.delete_fastener_button); }},
      {"on_show_filter_clicked", w.show_filter_button, "clicked", after, [&] { click(*w.show_filter_button); }},
      {"on_reset_filter_clicked", w.reset_filter_button, "clicked", after, [&] { click(*w.reset_filter_button); }},
      {"on_delete_results_clicked", w.delete_results_button, "clicked", after,
       [&] { click(*w.delete_results_button); }},
      {"on_hide_filter_clicked", w.hide_filter_button, "clicked", after, [&] { click(*w.hide_filter_button); }},
      {"on_connected_device_only_toggled", w.connected_device_only_check, "toggled", after,
       [&] { flip(*w.connected_device_only_check); }},
      {"on_delete_message_clicked", w.delete_message_button, "clicked", before,
       [&] { click(*w.delete_message_button); }},
      {"on_save_messages_clicked", w.save_messages_button, "clicked", before, [&] { click(*w.save_messages_button); }},
      {"on_back_to_assembly_clicked", w.back_to_assembly_button, "clicked", before,
       [&] { w.back_to_assembly_button->clicked(); }},
      {"on_database_location_clicked", w.database_button, "clicked", after, [&] { w.database_button->clicked(); }},
      {"on_lock_clicked", w.lock_button, "clicked", before, [&] { w.lock_button->clicked(); }},
      {"on_unlock_clicked", w.unlock_button, "clicked", before, [&] { w.unlock_button->clicked(); }},
      {"on_locking_state_clicked", w.locking_state_button, "clicked", before,
       [&] { w.locking_state_button->clicked(); }},
      {"on_main_notebook_switch_page", w.main_notebook, "switch-page", after,
       [&] { w.main_notebook->set_current_page(int(MainPage::messages)); }},
  };
  // There are 47 rows but one handler fewer in names: on_save_sequence_clicked is reached both by
  // the entry's activate and by the save-steps button, hence 46 distinct handlers below.
  ASSERT_EQ(connections.size(), 47u);
  std::set<std::string> handlers;
  for (const Connection &row : connections) {
    SCOPED_TRACE(std::string(row.handler) + (row.signal ? std::string(" on ") + row.signal : ""));
    handlers.insert(row.handler);
    // Cleared per row, so each comparison sees only what this row's signal caused.
    w.calls.clear();
    // Zero is never a valid handler id, so it stands for "no probe" on the plain date-field row.
    gulong probe = row.signal ? connect_probe(*row.widget, row.signal, w.calls) : 0;
    row.fire();
    // Runs whatever the signal left for the main loop before the calls are read.
    gui::settle();
    // Removed before the next row, or this widget's probe would log into later rows' calls.
    if (probe) g_signal_handler_disconnect(row.widget->gobj(), probe);
    // The database location signal must reach the probe only, so its handler is not connected at
    // all.
    if (!connected(row.handler)) {
      EXPECT_EQ(w.calls, std::vector<std::string>{"probe"}) << "an action not built reaches the window class";
      continue;
    }
    switch (row.runs) {
      case Runs::before:
        // Before rows, e.g. the set-defaults button: the window's handler was connected ahead of
        // the probe and so logs first.
        EXPECT_EQ(w.calls, (std::vector<std::string>{row.handler, "probe"}));
        break;
      case Runs::after:
        EXPECT_EQ(w.calls, (std::vector<std::string>{"probe", row.handler}));
        break;
      case Runs::plain:
        // The date field has no probe, so its change shows as the handler's entry alone.
        EXPECT_EQ(w.calls, std::vector<std::string>{row.handler});
        break;
    }
  }
  // A handler left out of the table, or a misspelled name, changes this count.
  EXPECT_EQ(handlers.size(), 46u);
  // The set holds each name once, so a count of 0 shows an action handler the table never fired.
  for (const auto &[handler, action] : action_of) EXPECT_EQ(handlers.count(handler), 1u) << handler;
  w.calls.clear();
}

// Enter in the sequence name fires activate (the save handler) and then the key's release handler.
// The save-steps button reaches the save handler alone.
TEST_F(MainWindowConnections, EnterAndTheSaveButtonSaveTheSequenceAlike) {
  RecordingMainWindow &w = *window;
  // The database page is brought forward so the name entry is shown and can take the focus.
  w.database_radio->set_active(true);
  w.main_notebook->set_current_page(int(MainPage::database));
  gui::settle();
  w.calls.clear();
  // as the window class opens the name to editing
  w.sequence_name_entry->set_sensitive(true);
  // The toplevel must hold the focus for the key to go to the entry inside it.
  w.present();
  w.sequence_name_entry->grab_focus();
  gui::settle();
  // Sends the press and then the release of Return: activate comes from the press, the release
  // handler from the release, giving the order expected below.
  gtk_test_widget_send_key(GTK_WIDGET(w.sequence_name_entry->gobj()), GDK_Return, GdkModifierType(0));
  gui::settle();
  EXPECT_EQ(w.calls, (std::vector<std::string>{"on_save_sequence_clicked", "on_sequence_name_key_release"}));
  w.calls.clear();
  click(*w.save_steps_button);
  // The click emits synchronously, so no settle is needed before reading the calls.
  EXPECT_EQ(w.calls, std::vector<std::string>{"on_save_sequence_clicked"});
  w.calls.clear();
}

// A switch records two toggles: first the radio that goes off, then the one that comes on.
TEST_F(MainWindowConnections, ARadioSwitchCallsTheOldButtonThenTheNewOne) {
  RecordingMainWindow &w = *window;
  w.settings_radio->set_active(true);
  // The start radio is the active one after building, so its handler comes first, ahead of
  // settings.
  EXPECT_EQ(w.calls, (std::vector<std::string>{"on_start_toggled", "on_settings_toggled"}));
  w.calls.clear();
  w.messages_radio->clicked();
  // Clicking a radio makes it the active one, so this is a switch like set_active(true).
  EXPECT_EQ(w.calls, (std::vector<std::string>{"on_settings_toggled", "on_messages_toggled"}));
  w.calls.clear();
  // the active radio cannot be switched off by itself
  w.messages_radio->set_active(false);
  // A radio group always keeps one member active, so the call leaves the state unchanged and emits
  // nothing.
  EXPECT_TRUE(w.calls.empty());
}

// Each of these widgets is changed once; none of them may reach a recorded handler, since the
// window class reads them itself.
TEST_F(MainWindowConnections, WidgetsLeftToTheWindowClassCallNothing) {
  RecordingMainWindow &w = *window;
  for (Gtk::CheckButton *check :
       {w.flag_bit0_check, w.flag_bit1_check, w.flag_bit2_check, w.flag_bit3_check, w.flag_bit4_check,
        w.flag_bit5_check, w.flag_bit6_check, w.flag_bit7_check, w.save_data_check, w.vibrator_check})
    flip(*check);
  // The assembly toolbar is found as the parent of the auto-lock toggle. A reference dynamic_cast
  // throws std::bad_cast if the parent is no toolbar, or an item below is no toggle tool button,
  // and that fails the test.
  Gtk::Toolbar &assembly = dynamic_cast<Gtk::Toolbar &>(*w.auto_lock_toggle->get_parent());
  for (int i = 0; i < assembly.get_n_items(); ++i)
    dynamic_cast<Gtk::ToggleToolButton &>(*assembly.get_nth_item(i)).set_active(true);
  // The spins are moved one step up from what they show.
  for (Gtk::SpinButton *spin : {w.cycles_spin, w.power_off_spin, w.password_digit1_spin, w.password_digit2_spin,
                                w.password_digit3_spin, w.password_digit4_spin})
    spin->set_value(spin->get_value() + 1);
  for (Gtk::ComboBoxText *combo : {w.tara_check_combo, w.wrench_language_combo, w.program_language_combo}) {
    // A row is appended so each combo has something to select, even one built empty.
    combo->append_text("one");
    combo->set_active(0);
  }
  w.identity_number_entry->set_text("4711");
  w.sequence_name_entry->set_text("M8 flange");
  // Runs any deferred handling before the calls are checked.
  gui::settle();
  // front() is read only when the message is streamed, that is on a non-empty vector.
  EXPECT_TRUE(w.calls.empty()) << w.calls.front();
}

}  // namespace
