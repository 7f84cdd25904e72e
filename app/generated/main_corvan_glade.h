/*
 * Declares the main window's widgets as public pointers grouped by page, together with the virtual
 * handlers and the private builders that fill those members. Every pointer starts null, so a
 * member that no builder fills stays null. Each build_* method takes the constructor's layout_kit,
 * stores the widgets the window needs in members and returns the widget its caller packs;
 * build_navigation_buttons is the exception and only stores. The handlers run when signals fire,
 * which is after construction, so the derived window's overrides are the ones called rather than
 * the empty bases.
 */
#ifndef NORVANE_APP_GENERATED_MAIN_CORVAN_GLADE_H
#define NORVANE_APP_GENERATED_MAIN_CORVAN_GLADE_H

// Layout of the main window: the header with the wrench's name and plug picture, the navigation
// radios, the two transfer buttons, the information column beside every page, the main notebook
// with its six pages and the top notebook that swaps the whole default page for the easy-mode frame.
// The constructor builds and shows it, then connects the handlers, which the derived window
// implements; none runs while the window is built or torn down. The members are public: the derived
// window and the easy-mode frame work on them directly.

#include "app/cv_easy.h"
#include "app/generated/glade_shared_data.h"
#include "rules/window_actions.h"
#include "widgets/SimpleTree.h"
#include "widgets/datewin.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/table.h>
#include <gtkmm/toggletoolbutton.h>
#include <gtkmm/toolbar.h>
#include <gtkmm/toolbutton.h>
#include <gtkmm/tooltips.h>
#include <gtkmm/window.h>
#include <sigc++/connection.h>

class layout_kit;
class torque_settings_dialog;
class infrastructur_config;

class main_corvan_glade : public Gtk::Window {
 public:
  main_corvan_glade();
  // Disconnects switch_page_connection first, then deletes the widgets the window owns and then
  // shared_data; managed widgets go with their containers.
  ~main_corvan_glade() override;

  // Frame and navigation.
  glade_shared_data *shared_data{};
  // Every tooltip made through the layout_kit is registered with this one object.
  Gtk::Tooltips tooltips;
  // Set to this as the first step of the constructor.
  Gtk::Window *self_window{};
  Gtk::Image *logo_image{};
  Gtk::Label *device_name_label{};
  // Only disconnected_image is shown at first; connected_image is made hidden.
  Gtk::Image *disconnected_image{}, *connected_image{};
  // One radio group, stored through radio_members in NavigationChild order, with start_radio last.
  Gtk::RadioButton *settings_radio{}, *database_radio{}, *fastener_data_radio{}, *messages_radio{}, *start_radio{};
  // Both start insensitive: save_parameters_button shows a picture with an empty caption, and
  // read_again_button holds only a picture.
  Gtk::Button *save_parameters_button{}, *read_again_button{};
  Gtk::Label *serial_number_label{}, *nominal_value_label{};
  // Takes at most 16 characters and is drawn without a frame.
  Gtk::Entry *identity_number_entry{};
  // serial_number_caption and direct_m_minus_caption are captions; the rest are values that start
  // empty with markup on.
  Gtk::Label *serial_number_caption{}, *direct_m_minus_caption{}, *direct_extension_label{}, *direct_alert_label{},
      *direct_m_minus_label{}, *direct_mt_label{}, *direct_m_plus_label{}, *direct_angle_minus_label{},
      *direct_angle_target_label{}, *direct_angle_plus_label{}, *direct_mf_label{}, *direct_method_label{},
      *direct_mode_label{};

  // Home page.
  Gtk::ToolButton *wrench_up_button{}, *wrench_down_button{}, *wrench_to_database_button{}, *wrench_remove_button{};
  // This and every other SimpleTree member is deleted by the destructor itself rather than by a
  // container.
  SimpleTree *tree_wrench_sequences{};
  Gtk::ToolButton *database_to_wrench_button{};
  SimpleTree *tree_database_sequences{};

  // Presets page.
  torque_settings_dialog *preset_panel{};
  Gtk::CheckButton *cycles_check{};
  // Deleted by the destructor, like both filter datewins and every ComboBoxText member.
  datewin *calibration_datewin{};
  Gtk::SpinButton *cycles_spin{};
  Gtk::CheckButton *reset_loads_check{}, *calibration_date_check{}, *save_data_check{}, *vibrator_check{};
  Gtk::Notebook *vibrator_notebook{};
  Gtk::SpinButton *power_off_spin{};
  Gtk::CheckButton *password_check{};
  Gtk::SpinButton *password_digit1_spin{}, *password_digit2_spin{}, *password_digit3_spin{}, *password_digit4_spin{};
  Gtk::HBox *password_box{};
  Gtk::ComboBoxText *tara_check_combo{};
  Gtk::Entry *firmware_version_entry{}, *bootloader_version_entry{}, *hardware_version_entry{};
  Gtk::ComboBoxText *wrench_language_combo{};
  Gtk::Button *set_defaults_button{};
  Gtk::Label *revision_label{}, *db_revision_label{}, *version_label{};
  Gtk::EventBox *version_event_box{};
  Gtk::ComboBoxText *program_language_combo{};
  Gtk::CheckButton *delete_on_connect_check{}, *save_assembly_object_check{};
  Gtk::Notebook *fastener_data_notebook{};

  // Database page.
  Gtk::ToolButton *new_sequence_button{};
  Gtk::Entry *sequence_name_entry{};
  Gtk::ToolButton *copy_sequence_button{}, *delete_sequence_button{};
  SimpleTree *tree_sequences{};
  Gtk::ToolButton *step_up_button{}, *step_down_button{}, *save_steps_button{}, *remove_step_button{};
  SimpleTree *tree_sequence_steps{};
  Gtk::ToolButton *add_step_button{}, *copy_fastener_button{}, *new_fastener_button{}, *edit_fastener_button{},
      *delete_fastener_button{};
  SimpleTree *tree_fasteners{};

  // Fastener Data page.
  Gtk::ToolButton *show_filter_button{}, *reset_filter_button{}, *delete_results_button{};
  SimpleTree *tree_results{};
  Gtk::VBox *results_list_box{};
  Gtk::ToolButton *hide_filter_button{};
  datewin *filter_to_datewin{}, *filter_from_datewin{};
  Gtk::ComboBoxText *cumulation_combo{};
  Gtk::CheckButton *connected_device_only_check{};
  Gtk::VBox *results_filter_box{};
  Gtk::Notebook *results_notebook{};

  // Messages page.
  Gtk::Label *load_total_label{}, *top_load1_date_label{}, *top_load1_time_label{}, *top_load3_date_label{},
      *top_load3_time_label{}, *top_load2_date_label{}, *top_load2_time_label{}, *top_load4_date_label{},
      *top_load4_time_label{}, *top_load1_value_label{}, *top_load2_value_label{}, *top_load3_value_label{},
      *top_load4_value_label{};
  Gtk::ToolButton *delete_message_button{}, *save_messages_button{};
  SimpleTree *tree_messages{};

  // Infrastruktur page.
  Gtk::Button *back_to_assembly_button{};
  infrastructur_config *infrastructure_setup{};
  Gtk::Button *database_button{};
  Gtk::Label *database_path_label{};
  Gtk::Frame *database_location_frame{};
  Gtk::CheckButton *flag_bit0_check{}, *flag_bit1_check{}, *flag_bit2_check{}, *flag_bit3_check{},
      *flag_bit4_check{}, *flag_bit5_check{}, *flag_bit6_check{}, *flag_bit7_check{};
  Gtk::Toolbar *flags_toolbar{};
  Gtk::Button *lock_button{}, *unlock_button{}, *locking_state_button{};
  Gtk::Label *lock_answer_label{}, *unlock_answer_label{}, *locking_state_label{};
  Gtk::Frame *locking_frame{}, *debug_flags_frame{};
  Gtk::ToggleToolButton *auto_lock_toggle{}, *slot_attributes_editable_toggle{};
  SimpleTree *tree_slot_monitor{};
  Gtk::VBox *infrastructure_box{};

  // Holds the six pages appended in MainPage order with their tabs hidden; it sits inside the
  // navigation table.
  Gtk::Notebook *main_notebook{};
  // Homogeneous, with 8 pixels between rows and between columns, and no border.
  Gtk::Table *navigation_table{};
  // The header above navigation_table; page 0 of top_notebook.
  Gtk::VBox *default_box{};
  // Page 1 of top_notebook; the constructor never shows it.
  cv_easy *easy_frame{};
  Gtk::Notebook *top_notebook{};
  // Disconnected as the first step of the destructor, before any notebook is torn down.
  sigc::connection switch_page_connection;

  // Whether the window may run an action's handler now; every action's signal asks it before its
  // handler runs, so a click queued before its button greyed does nothing. The layout alone refuses
  // nothing.
  virtual bool action_allowed(WindowAction /*action*/) const { return true; }
  // The handlers, in slot order, implemented by the window class; one it does not implement does
  // nothing.
  virtual void on_settings_toggled() {}
  virtual void on_database_toggled() {}
  virtual void on_fastener_data_toggled() {}
  virtual void on_messages_toggled() {}
  virtual void on_start_toggled() {}
  virtual void on_save_parameters_clicked() {}
  virtual void on_read_again_clicked() {}
  virtual void on_move_up_clicked() {}
  virtual void on_move_down_clicked() {}
  virtual void on_copy_to_database_clicked() {}
  virtual void on_remove_from_wrench_clicked() {}
  virtual void on_add_to_wrench_clicked() {}
  virtual void on_cycles_to_calibration_toggled() {}
  virtual void on_calibration_date_changed() {}
  virtual void on_reset_loads_toggled() {}
  virtual void on_date_of_calibration_toggled() {}
  virtual void on_password_toggled() {}
  virtual void on_set_to_defaults_clicked() {}
  virtual void on_delete_data_on_connect_toggled() {}
  virtual void on_save_assembly_object_data_toggled() {}
  virtual void on_new_sequence_clicked() {}
  virtual void on_save_sequence_clicked() {}
  // true stops the entry's own handling of the key
  virtual bool on_sequence_name_key_release(GdkEventKey * /*event*/) { return false; }
  virtual void on_copy_sequence_clicked() {}
  virtual void on_delete_sequence_clicked() {}
  virtual void on_step_up_clicked() {}
  virtual void on_step_down_clicked() {}
  virtual void on_remove_step_clicked() {}
  virtual void on_add_step_clicked() {}
  virtual void on_copy_fastener_clicked() {}
  virtual void on_new_fastener_clicked() {}
  virtual void on_edit_fastener_clicked() {}
  virtual void on_delete_fastener_clicked() {}
  virtual void on_show_filter_clicked() {}
  virtual void on_reset_filter_clicked() {}
  virtual void on_delete_results_clicked() {}
  virtual void on_hide_filter_clicked() {}
  virtual void on_connected_device_only_toggled() {}
  virtual void on_delete_message_clicked() {}
  virtual void on_save_messages_clicked() {}
  virtual void on_back_to_assembly_clicked() {}
  virtual void on_database_location_clicked() {}
  virtual void on_lock_clicked() {}
  virtual void on_unlock_clicked() {}
  virtual void on_locking_state_clicked() {}
  // page_number i corresponds to MainPage(i), the order in which the constructor appended the
  // pages.
  virtual void on_main_notebook_switch_page(GtkNotebookPage * /*page*/, guint /*page_number*/) {}

 private:
  // Returns the logo beside the name and plug pictures; the constructor packs it first into
  // default_box.
  Gtk::Widget &build_header(layout_kit &kit);
  // Stores the radios and the two transfer buttons in members; the navigation table places them
  // later.
  void build_navigation_buttons(layout_kit &kit);
  // Wrench information above Direct Input in one column, which the navigation table places.
  Gtk::Widget &build_information(layout_kit &kit);
  Gtk::Widget &build_wrench_information(layout_kit &kit);
  Gtk::Widget &build_direct_input(layout_kit &kit);
  // The six page builders run in MainPage order, and each returns the page that the main notebook
  // appends.
  Gtk::Widget &build_home_page(layout_kit &kit);
  Gtk::Widget &build_presets_page(layout_kit &kit);
  Gtk::Widget &build_device_settings(layout_kit &kit);
  Gtk::Widget &build_program_settings(layout_kit &kit);
  Gtk::Widget &build_database_page(layout_kit &kit);
  Gtk::Widget &build_fastener_data_page(layout_kit &kit);
  Gtk::Widget &build_messages_page(layout_kit &kit);
  Gtk::Widget &build_infrastructure_page(layout_kit &kit);
  Gtk::Widget &build_configuration(layout_kit &kit);
  // Runs last in the constructor, so no handler fires while the widgets are still being
  // configured.
  void connect_handlers();
};

#endif
