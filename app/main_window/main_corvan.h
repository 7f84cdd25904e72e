#ifndef NORVANE_APP_MAIN_WINDOW_MAIN_CORVAN_H
#define NORVANE_APP_MAIN_WINDOW_MAIN_CORVAN_H

// The program's one window: the layout's handlers, the wrench conversation it owns and steps from
// its idle handler, and what the usage mode shows. It is the conversation's host and the import's.
//
// Its behaviour is split by what the user sees, one file per page of the layout:
//   main_corvan.cpp                 frame: construction, usage mode, navigation, idle, sensitivity,
//                                   the information column and the two transfer buttons
//   main_corvan_home.cpp            Home: the wrench's sequences and the library's
//   main_corvan_presets.cpp         Presets: device settings and program settings
//   main_corvan_database.cpp        Database: sequence editor, steps, fastener library
//   main_corvan_fastener_data.cpp   Fastener Data: the results list and its filter
//   main_corvan_messages.cpp        Messages: loads and the wrench's messages
//   main_corvan_infrastructure.cpp  Infrastruktur: configuration, database location, locking
//   main_corvan_conversation.cpp    what the conversation asks of the window (CorvanHost)
//   main_corvan_import.cpp          what the import asks of the window (WrenchImportHost)

#include "app/generated/main_corvan_glade.h"
#include "app/language_combos.h"
#include "rules/main_navigation.h"
#include "app/torque_settings_owner.h"
#include "app/wrench_connection_view.h"
#include "datastore/sequence_store.h"
#include "datastore/wrench_import.h"
#include "devicelink/CorvanHost.h"
#include "devicelink/CorvanStateMachine.h"
#include "devicelink/UsageMode.h"
#include "records/JointSettingRecord.h"
#include "records/SequenceRecord.h"
#include "rules/device_settings_codec.h"
#include "rules/key_messages.h"
#include "rules/own_write_lists.h"
#include "rules/window_actions.h"

#include <gtkmm/radiobutton.h>
#include <sigc++/connection.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class JointSettingsRow;
class joints_edit;

class main_corvan : public main_corvan_glade,
                    public CorvanHost,
                    public WrenchImportHost,
                    public torque_settings_owner,
                    public WrenchConnectionView {
 public:
  // `schema_ready` runs once the schema check found the database usable (the program start's second
  // user step after a first start).
  explicit main_corvan(UsageMode mode, const std::function<void()> &schema_ready = {});
  ~main_corvan() override;

  // --- frame (main_corvan.cpp)
  UsageMode get_mode() const override { return mode; }
  CorvanStateMachine *get_machine() { return &machine; }
  // Whether the schema check found the database usable (the lists are filled, the idle handler runs).
  bool database_usable() const { return usable; }
  bool idle_connected() const { return idle_connection.connected(); }
  // The idle handler: one step of the conversation when its time has come, then the deferred
  // unselect. Never lets an exception out.
  bool on_idle();
  // Closing the window ends the program, but not while the wrench's memory is written: the user is
  // told, and the window closes when the write has ended.
  bool on_delete_event(GdkEventAny *event) override;
  // The window's state as the sensitivity rule sees it, and the rule applied to every action.
  WindowState window_state() const;
  // Whether the rule allows `action` now: the handler table asks it before every action's handler,
  // and so do the handlers of the pages and combos the table does not connect.
  bool action_allowed(WindowAction action) const override;
  void update_sensitivity();
  // Whether a request of the user goes to the wrench now (wrench_takes_user_request); false with
  // the box that says it was not sent.
  bool wrench_takes_request() const;
  // Whether the wrench may still be written once the user has agreed to a save in a question, whose
  // own loop may have let the wrench go or a transfer begin; false with the box that says nothing
  // was saved.
  bool wrench_free_after_question() const;
  // Every widget that triggers an action, with its action.
  std::vector<std::pair<WindowAction, Gtk::Widget *>> action_widgets() const;
  std::string get_device_name() const override;
  void clear_direct_input();
  void set_device_buttons_sensitive(bool sensitive) override;
  void on_connection_changed(bool connected);
  void report_lost_connection(bool transfer_cut) override;
  void set_write_completed(bool completed) override { write_completed = completed; }
  // After the program's own writes (every page's and dialog's, the import's): every list showing a
  // kind of row a write committed since the last refill changed (lists_to_refill), on every page, and
  // the lists `also`, are filled again, so that no write is missed and none is taken for a change made
  // elsewhere. The idle does it after each commit that wrote, once no handler's loop runs any more;
  // a handler that goes on to choose a row of a list calls it first. The open sequence editor stays
  // as it is, its sequence chosen in the list; the other lists' rows are unchosen, as any filling
  // leaves them.
  void refill_written(const std::vector<ShownList> &also = {});
  bool refills_written() const override { return true; }

  // --- Home (main_corvan_home.cpp)
  bool find_sequence(const SequenceRecord &wanted, uint8_t &position) const;
  // The list of the wrench's sequences (as the conversation holds them) and the Direct Input group
  // of its direct preset.
  void fill_wrench_sequences();
  void show_direct_input();

  // --- Presets: the program options (main_corvan_presets.cpp)
  // The three option checks as the current user stored them.
  void load_program_settings();

  // --- Database: the sequence lists and the editor (main_corvan_database.cpp)
  // Refills the sequence list and the sequences-in-database list (library sequences and, in the
  // second, single fasteners), within the connected wrench's range when `connected`.
  void fill_sequences(bool connected);
  // Empties the editor: nothing open, the name insensitive, no steps.
  void clear_sequence_editor();
  // The steps and the name of `current_sequence_id` as stored, kept as shown for its save and delete.
  void show_sequence_steps();
  // The editor's steps and name from `shown_sequence`.
  void show_shown_sequence();
  // Selects (and so opens) the sequence list's row of sequence `id`, when it is listed.
  void select_sequence_row(int64_t id);
  // Writes the editor's name and steps; returns the sequence's id, or -1 when nothing was written
  // (the sequence or a step's fastener was changed or deleted meanwhile), which a box has said.
  int64_t save_sequence();
  // The name a save stores: the stored one, bytes and all, while the entry still shows it.
  std::string editor_name() const;
  // --- Database: the fastener library (main_corvan_database.cpp)
  // Refills the fastener list; while `filter` only with what the connected wrench's range holds.
  void fill_fasteners(bool filter);
  // --- Presets (main_corvan_presets.cpp)
  // The "Device Settings" page as shown, and shown from the conversation's settings block.
  DeviceSettingsPage device_settings_page() const;
  void show_device_settings();
  void show_device_settings_page(const DeviceSettingsPage &page);

  // --- Messages (main_corvan_messages.cpp)
  void init_message_texts();
  void reset_messages();
  void update_message_rows();

  // --- Fastener Data (main_corvan_fastener_data.cpp)
  uint32_t results_serial_filter() const;
  // The results of wrench `serno` (0: of every wrench) within the filter's dates, unselected.
  void fill_results(uint32_t serno);
  // fill_results with results_serial_filter().
  void refresh_results();

  // --- Infrastruktur (main_corvan_infrastructure.cpp)
  // The database path in the Database Location frame and the tooltip of the button beside it.
  void show_database_path(const std::string &path);
  // The setup page shown (the assembly frame's preferences), entered as a switch to it enters it.
  void show_configuration();
  // What the setup page asks of the window.
  bool wrench_connected() const override { return machine.connected; }
  uint32_t connected_serial() const override;
  Gtk::Window *question_parent() override { return this; }
  bool setup_allowed() const override { return action_allowed(WindowAction::infrastructure_setup); }
  // The Slot Monitor list's columns and stored layout.
  void init_slot_monitor_list();

  // --- the conversation's host (main_corvan_conversation.cpp)
  void show_connected_device();
  void set_status(const std::string &text, bool busy) override;
  void reset_device_page() override;
  void show_connection_state() override;
  void show_device_info() override;
  void show_load_counters() override;
  void show_device_messages() override;
  void refresh_messages() override;
  void import_device_data() override;
  void show_lock_value(LockField field, const std::string &hex) override;
  uint16_t chosen_wrench_language() const override;
  bool check_new_wrench() override;
  // The program language's code as chosen; empty without the combo box or an active entry.
  std::string program_language_code() const;
  // Makes `key` the active wrench language entry (its change handler builds the block).
  void choose_wrench_language_key(uint16_t key);
  LanguageBlock built_language_block() const override;
  LanguageBlock builtin_language_block() override;
  bool builtin_language_selected() const override;
  uint8_t language_byte(uint16_t code) const override;
  std::string language_name(uint16_t code) const override;
  void progress_show(const std::string &markup, double fraction) override;
  void progress_hide() override;
  void progress_show_language(const std::string &name) override;
  void progress_fraction(double fraction) override;
  bool terminal_valid() const override;
  void device_connected() override;
  void device_disconnected() override;

  // --- the import's host (main_corvan_import.cpp)
  void show_wrench_data() override;
  bool choose_wrench_language() override;
  void show_tare_check() override;
  int64_t running_slot_id() override;
  bool delete_on_connect() override;
  bool ask_delete_joints() override;
  void keep_display_alive() override;
  void show_debug_flags() override;
  void refill_lists() override;

  // --- the panel's owner (main_corvan_presets.cpp)
  WrenchState connected_wrench() const override;

 protected:
  // One step of the link; a seam for tests.
  virtual void step_conversation();

  // --- frame handlers (main_corvan.cpp)
  void on_save_parameters_clicked() override;
  void on_read_again_clicked() override;
  void on_settings_toggled() override;
  void on_database_toggled() override;
  void on_fastener_data_toggled() override;
  void on_messages_toggled() override;
  void on_start_toggled() override;
  void on_main_notebook_switch_page(GtkNotebookPage *page, guint page_number) override;

  // --- Home handlers (main_corvan_home.cpp)
  void on_wrench_sequence_selected();
  void on_no_wrench_sequence_selected();
  void on_database_sequence_selected();
  void on_no_database_sequence_selected();
  void on_move_up_clicked() override;
  void on_move_down_clicked() override;
  void on_remove_from_wrench_clicked() override;
  void on_add_to_wrench_clicked() override;
  void on_copy_to_database_clicked() override;

  // --- Presets handlers (main_corvan_presets.cpp)
  void on_cycles_to_calibration_toggled() override;
  void on_calibration_date_changed() override;
  void on_reset_loads_toggled() override;
  void on_date_of_calibration_toggled() override;
  void on_password_toggled() override;
  void on_delete_data_on_connect_toggled() override;
  void on_save_assembly_object_data_toggled() override;
  void on_set_to_defaults_clicked() override;
  void on_identity_number_changed();

  // --- Database handlers (main_corvan_database.cpp)
  void on_no_step_selected();
  void on_step_selected();
  void on_new_sequence_clicked() override;
  void on_save_sequence_clicked() override;
  bool on_sequence_name_key_release(GdkEventKey *event) override;
  void on_copy_sequence_clicked() override;
  void on_delete_sequence_clicked() override;
  void on_step_up_clicked() override;
  void on_step_down_clicked() override;
  void on_remove_step_clicked() override;
  void on_add_step_clicked() override;
  void on_sequence_selected();
  void on_sequence_selection_cleared();
  void on_sequence_name_changed();
  void on_copy_fastener_clicked() override;
  void on_new_fastener_clicked() override;
  void on_edit_fastener_clicked() override;
  void on_delete_fastener_clicked() override;
  void on_fastener_selected(const cH_RowDataBase &row);
  void on_fastener_selection_cleared();
  void update_fastener_buttons(const cH_RowDataBase &row);
  void create_fastener();
  void edit_fastener();
  // The fastener row the user sees chosen (the last of several); none when none is.
  const JointSettingsRow *chosen_fastener() const;
  // The fastener that row shows, loaded only while it is stored as listed; otherwise the box says so,
  // the list is filled again and none is given.
  std::optional<JointSettingRecord> chosen_fastener_as_listed();
  // Chooses the fastener list's row of fastener `id` and shows it; none when it is not listed.
  void choose_fastener_row(int64_t id);

  // --- Messages handlers (main_corvan_messages.cpp)
  void on_message_selected(const cH_RowDataBase &row);
  void on_no_message_selected();
  void on_delete_message_clicked() override;
  void on_save_messages_clicked() override;

  // --- Fastener Data handlers (main_corvan_fastener_data.cpp)
  void on_show_filter_clicked() override;
  void on_reset_filter_clicked() override;
  void on_hide_filter_clicked() override;
  void on_cumulation_changed();
  void on_connected_device_only_toggled() override;
  void on_results_selected();
  void on_results_selection_cleared();
  void on_delete_results_clicked() override;

  // --- Infrastruktur handlers (main_corvan_infrastructure.cpp)
  void on_back_to_assembly_clicked() override;
  void on_lock_clicked() override;
  void on_unlock_clicked() override;
  void on_locking_state_clicked() override;
  void request_lock(CorvanStateMachine::LockRequest request);

 private:
  // --- construction (main_corvan.cpp)
  void style_header();
  void apply_usage_mode();
  void init_results_filter();
  // The results list's columns, its selection signals and its first fill.
  void init_results_list();
  void show_program_version();
  // The terminal recognition of the easy frame, only on a usable database; a database error is boxed
  // and leaves the terminal as it was.
  void recognise_terminal();
  void fill_lists();
  void show_main_page(MainPage page);
  // From now on each commit that wrote has the lists filled again at idle (refill_written).
  void follow_own_writes();
  void schedule_refill();
  bool refill_when_idle();

  // --- the conversation's host (main_corvan_conversation.cpp)
  // The progress pulse of the whole program (data conversions, the conversation, the import).
  void pulse_progress_window();
  // The two language combos, each change of theirs allowed by the sensitivity rule; the wrench's
  // also while the program makes its own choice (choose_wrench_language_key).
  LanguageCombos language_combos();

  // --- Presets (main_corvan_presets.cpp)
  void init_tara_check();
  void init_identity_entry();
  // The page's defaults: after a disconnect and for the factory settings.
  void set_device_settings_defaults();
  Gtk::CheckButton *debug_flag_check(int bit) const;
  void init_preset_panel();
  // Stores the option of `check` as it now shows (not while the options are loaded).
  void store_option(Gtk::CheckButton *check, const char *name);

  // --- Home (main_corvan_home.cpp)
  void init_sequence_trees();
  // Moves the one selected wrench sequence a shown row up (-1) or down (+1), still selected after.
  void move_wrench_sequence(int direction);
  // The wrench index of the one wrench sequence chosen; -1 when none or several are.
  int chosen_wrench_sequence() const;

  // --- Database (main_corvan_database.cpp)
  void init_sequence_editor();
  void connect_sequence_name();
  // Shows a name as stored, past the filter that applies to what the user types.
  void show_sequence_name(const std::string &name);
  // The fasteners of the step list as it shows them, in step order.
  std::vector<JointSettingRecord> editor_steps() const;
  // Says why a save or copy wrote nothing, or how many steps it left out for their deleted fastener;
  // false when it wrote nothing.
  bool report_saved_sequence(const SavedSequence &saved);
  // The open editor's steps of fastener `id` are gone: it was deleted.
  void drop_editor_steps_of(int64_t fastener_id);
  // This window changed fastener `fastener.id`: the open editor's steps of it show it as stored now.
  void show_editor_steps_of(const JointSettingRecord &fastener);
  // Steps a and b (neighbours) change places; the moved step, now b, stays chosen.
  void swap_steps(int a, int b);
  // The step list's rows in the order of `former` (former step numbers), renumbered from 1.
  void reorder_steps(const std::vector<int> &former);
  void steps_changed();

  // --- Messages (main_corvan_messages.cpp)
  void init_message_tree();
  void clear_top_loads();
  bool active_message_selected() const;

  // --- Database: the fastener library (main_corvan_database.cpp)
  void init_fastener_tree();
  // Runs a fastener dialog over this window; true when the user saved.
  bool run_fastener_dialog(joints_edit &dialog);
  // After an edit refused as the row changed or went meanwhile: the dialog runs again with what the
  // user entered, and a save stores it as a new fastener.
  void keep_as_new_fastener(joints_edit &dialog);
  // One change of the library, then the list refilled when it changed anything and after a
  // database error, which then goes on to the window's error box.
  void change_fastener_library(const std::function<bool()> &change);

 protected:
  CorvanStateMachine machine;
  std::vector<SequenceRecord> db_sequences;
  int64_t current_sequence_id = -1;
  // The open sequence as the editor showed it when it opened it (id -1 while none is open).
  ShownSequence shown_sequence;
  // "new sequence" started one that waits for its name (current_sequence_id is -1 then).
  bool sequence_new = false;
  // The sequence list is being filled again under the open editor: its selection leaves the editor alone.
  bool keeping_editor = false;
  // The open sequence's steps differ from what is stored (its save is allowed).
  bool sequence_steps_changed = false;
  // The name entry's text as last accepted: a change is what differs from it.
  std::string sequence_name_shown;
  sigc::connection sequence_name_connection, identity_number_connection, wrench_language_connection,
      program_language_connection, cumulation_connection, date_from_connection, date_to_connection;
  // The combos' texts by key, as filled.
  std::map<int, Glib::ustring> cumulation_choices, tara_check_choices;
  int64_t selected_fastener_id = -1;
  int selected_fastener_results = 0;
  int selected_fastener_sequences = 0;
  bool write_completed = false;
  // The wrench buttons are held insensitive: from a save's start until the conversation polls idle.
  bool device_buttons_held = false;
  // Messages page: the records 0..13 listed, the texts naming the device, an unsaved delete.
  KeyMessages key_messages = fresh_key_messages();
  std::map<int, std::string> message_names, message_explanations;
  bool messages_edited = false;
  // The import of a read runs (its transaction is open while keep_display_alive lets events in).
  bool importing = false;
  bool results_leaf_selected = false;
  UsageMode mode;

 private:
  bool usable = false;
  bool loading_options = false;
  // The program itself chooses the wrench language: applied even while the import runs.
  bool choosing_wrench_language = false;
  // The radios follow a page chosen by its tab, without switching pages themselves.
  bool following_tab = false;
  // Never shown: chosen for a page without a radio (Infrastruktur), so that none of the five is.
  Gtk::RadioButton no_page_radio;
  // The user closed the window while the wrench was written: it closes when the write has ended.
  bool close_when_written = false;
  // The refill after the program's writes waits for idle, or (held back) for the end of a
  // handler's loop.
  sigc::connection refill_connection;
  bool refill_held_back = false;
  // The lists are being filled again: what their fills store themselves they show already.
  bool refilling = false;
  // The program's commits are told to this window.
  bool following_writes = false;

 protected:
  // Runs on_idle from the main loop, at the priority the conversation's timing relies on.
  void connect_idle();
  sigc::connection idle_connection;
};

// Cleared by the next idle pass: the step list's selection, after a page switch.
extern bool deferred_unselect;

#endif
