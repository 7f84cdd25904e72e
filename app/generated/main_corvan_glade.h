#ifndef NORVANE_APP_GENERATED_MAIN_CORVAN_GLADE_H
#define NORVANE_APP_GENERATED_MAIN_CORVAN_GLADE_H

// Layout of the main window: the header with the wrench's name and plug picture, the navigation
// radios, the two transfer buttons, the information column beside every page, the main notebook
// with its six pages and the top notebook that swaps the whole default page for the easy-mode frame.
// The constructor builds and shows it; the derived window implements the handlers and drives it.
// The members are public: the derived window and the easy-mode frame work on them directly.

#include "app/cv_easy.h"
#include "app/generated/glade_shared_data.h"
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
  ~main_corvan_glade() override;

  // Frame and navigation.
  glade_shared_data *shared_data = nullptr;
  Gtk::Tooltips tooltips;
  Gtk::Window *self_window = nullptr;
  Gtk::Image *logo_image = nullptr;
  Gtk::Label *device_name_label = nullptr;
  Gtk::Image *disconnected_image = nullptr;
  Gtk::Image *connected_image = nullptr;
  Gtk::RadioButton *settings_radio = nullptr;
  Gtk::RadioButton *database_radio = nullptr;
  Gtk::RadioButton *fastener_data_radio = nullptr;
  Gtk::RadioButton *messages_radio = nullptr;
  Gtk::RadioButton *start_radio = nullptr;
  Gtk::Button *save_parameters_button = nullptr;
  Gtk::Button *read_again_button = nullptr;
  Gtk::Label *serial_number_label = nullptr;
  Gtk::Label *nominal_value_label = nullptr;
  Gtk::Entry *identity_number_entry = nullptr;
  Gtk::Label *serial_number_caption = nullptr;
  Gtk::Label *direct_m_minus_caption = nullptr;
  Gtk::Label *direct_extension_label = nullptr;
  Gtk::Label *direct_alert_label = nullptr;
  Gtk::Label *direct_m_minus_label = nullptr;
  Gtk::Label *direct_mt_label = nullptr;
  Gtk::Label *direct_m_plus_label = nullptr;
  Gtk::Label *direct_angle_minus_label = nullptr;
  Gtk::Label *direct_angle_target_label = nullptr;
  Gtk::Label *direct_angle_plus_label = nullptr;
  Gtk::Label *direct_mf_label = nullptr;
  Gtk::Label *direct_method_label = nullptr;
  Gtk::Label *direct_mode_label = nullptr;

  // Home page.
  Gtk::ToolButton *wrench_up_button = nullptr;
  Gtk::ToolButton *wrench_down_button = nullptr;
  Gtk::ToolButton *wrench_to_database_button = nullptr;
  Gtk::ToolButton *wrench_remove_button = nullptr;
  SimpleTree *tree_wrench_sequences = nullptr;
  Gtk::ToolButton *database_to_wrench_button = nullptr;
  SimpleTree *tree_database_sequences = nullptr;

  // Presets page (null until the page is built).
  torque_settings_dialog *preset_panel = nullptr;
  Gtk::CheckButton *cycles_check = nullptr;
  datewin *calibration_datewin = nullptr;
  Gtk::SpinButton *cycles_spin = nullptr;
  Gtk::CheckButton *reset_loads_check = nullptr;
  Gtk::CheckButton *calibration_date_check = nullptr;
  Gtk::CheckButton *save_data_check = nullptr;
  Gtk::CheckButton *vibrator_check = nullptr;
  Gtk::Notebook *vibrator_notebook = nullptr;
  Gtk::SpinButton *power_off_spin = nullptr;
  Gtk::CheckButton *password_check = nullptr;
  Gtk::SpinButton *password_digit1_spin = nullptr;
  Gtk::SpinButton *password_digit2_spin = nullptr;
  Gtk::SpinButton *password_digit3_spin = nullptr;
  Gtk::SpinButton *password_digit4_spin = nullptr;
  Gtk::HBox *password_box = nullptr;
  Gtk::ComboBoxText *tara_check_combo = nullptr;
  Gtk::Entry *firmware_version_entry = nullptr;
  Gtk::Entry *bootloader_version_entry = nullptr;
  Gtk::Entry *hardware_version_entry = nullptr;
  Gtk::ComboBoxText *wrench_language_combo = nullptr;
  Gtk::Button *set_defaults_button = nullptr;
  Gtk::Label *revision_label = nullptr;
  Gtk::Label *db_revision_label = nullptr;
  Gtk::Label *version_label = nullptr;
  Gtk::EventBox *version_event_box = nullptr;
  Gtk::ComboBoxText *program_language_combo = nullptr;
  Gtk::CheckButton *delete_on_connect_check = nullptr;
  Gtk::CheckButton *save_assembly_object_check = nullptr;
  Gtk::Notebook *fastener_data_notebook = nullptr;

  // Database page.
  Gtk::ToolButton *new_sequence_button = nullptr;
  Gtk::Entry *sequence_name_entry = nullptr;
  Gtk::ToolButton *copy_sequence_button = nullptr;
  Gtk::ToolButton *delete_sequence_button = nullptr;
  SimpleTree *tree_sequences = nullptr;
  Gtk::ToolButton *step_up_button = nullptr;
  Gtk::ToolButton *step_down_button = nullptr;
  Gtk::ToolButton *save_steps_button = nullptr;
  Gtk::ToolButton *remove_step_button = nullptr;
  SimpleTree *tree_sequence_steps = nullptr;
  Gtk::ToolButton *add_step_button = nullptr;
  Gtk::ToolButton *copy_fastener_button = nullptr;
  Gtk::ToolButton *new_fastener_button = nullptr;
  Gtk::ToolButton *edit_fastener_button = nullptr;
  Gtk::ToolButton *delete_fastener_button = nullptr;
  SimpleTree *tree_fasteners = nullptr;

  // Fastener Data page.
  Gtk::ToolButton *show_filter_button = nullptr;
  Gtk::ToolButton *reset_filter_button = nullptr;
  Gtk::ToolButton *delete_results_button = nullptr;
  SimpleTree *tree_results = nullptr;
  Gtk::VBox *results_list_box = nullptr;
  Gtk::ToolButton *hide_filter_button = nullptr;
  datewin *filter_to_datewin = nullptr;
  datewin *filter_from_datewin = nullptr;
  Gtk::ComboBoxText *cumulation_combo = nullptr;
  Gtk::CheckButton *connected_device_only_check = nullptr;
  Gtk::VBox *results_filter_box = nullptr;
  Gtk::Notebook *results_notebook = nullptr;

  // Messages page (null until the page is built).
  Gtk::Label *load_total_label = nullptr;
  Gtk::Label *top_load1_date_label = nullptr;
  Gtk::Label *top_load1_time_label = nullptr;
  Gtk::Label *top_load3_date_label = nullptr;
  Gtk::Label *top_load3_time_label = nullptr;
  Gtk::Label *top_load2_date_label = nullptr;
  Gtk::Label *top_load2_time_label = nullptr;
  Gtk::Label *top_load4_date_label = nullptr;
  Gtk::Label *top_load4_time_label = nullptr;
  Gtk::Label *top_load1_value_label = nullptr;
  Gtk::Label *top_load2_value_label = nullptr;
  Gtk::Label *top_load3_value_label = nullptr;
  Gtk::Label *top_load4_value_label = nullptr;
  Gtk::ToolButton *delete_message_button = nullptr;
  Gtk::ToolButton *save_messages_button = nullptr;
  SimpleTree *tree_messages = nullptr;

  // Infrastruktur page (null until the page is built, but for the page's box itself).
  Gtk::Button *back_to_assembly_button = nullptr;
  infrastructur_config *infrastructure_setup = nullptr;
  Gtk::Button *database_button = nullptr;
  Gtk::Label *database_path_label = nullptr;
  Gtk::Frame *database_location_frame = nullptr;
  Gtk::CheckButton *flag_bit0_check = nullptr;
  Gtk::CheckButton *flag_bit1_check = nullptr;
  Gtk::CheckButton *flag_bit2_check = nullptr;
  Gtk::CheckButton *flag_bit3_check = nullptr;
  Gtk::CheckButton *flag_bit4_check = nullptr;
  Gtk::CheckButton *flag_bit5_check = nullptr;
  Gtk::CheckButton *flag_bit6_check = nullptr;
  Gtk::CheckButton *flag_bit7_check = nullptr;
  Gtk::Toolbar *flags_toolbar = nullptr;
  Gtk::Button *lock_button = nullptr;
  Gtk::Button *unlock_button = nullptr;
  Gtk::Button *locking_state_button = nullptr;
  Gtk::Label *lock_answer_label = nullptr;
  Gtk::Label *unlock_answer_label = nullptr;
  Gtk::Label *locking_state_label = nullptr;
  Gtk::Frame *locking_frame = nullptr;
  Gtk::Frame *debug_flags_frame = nullptr;
  Gtk::ToggleToolButton *auto_lock_toggle = nullptr;
  Gtk::ToggleToolButton *slot_attributes_editable_toggle = nullptr;
  SimpleTree *tree_slot_monitor = nullptr;
  Gtk::VBox *infrastructure_box = nullptr;

  Gtk::Notebook *main_notebook = nullptr;
  Gtk::Table *navigation_table = nullptr;
  Gtk::VBox *default_box = nullptr;
  cv_easy *easy_frame = nullptr;
  Gtk::Notebook *top_notebook = nullptr;
  sigc::connection switch_page_connection;

  // The handlers, in slot order, implemented by the window class.
  virtual void on_settings_toggled() = 0;
  virtual void on_database_toggled() = 0;
  virtual void on_fastener_data_toggled() = 0;
  virtual void on_messages_toggled() = 0;
  virtual void on_start_toggled() = 0;
  virtual void on_save_parameters_clicked() = 0;
  virtual void on_read_again_clicked() = 0;
  virtual void on_move_up_clicked() = 0;
  virtual void on_move_down_clicked() = 0;
  virtual void on_copy_to_database_clicked() = 0;
  virtual void on_remove_from_wrench_clicked() = 0;
  virtual void on_add_to_wrench_clicked() = 0;
  virtual void on_cycles_to_calibration_toggled() = 0;
  virtual void on_calibration_date_changed() = 0;
  virtual void on_reset_loads_toggled() = 0;
  virtual void on_date_of_calibration_toggled() = 0;
  virtual void on_password_toggled() = 0;
  virtual void on_set_to_defaults_clicked() = 0;
  virtual void on_delete_data_on_connect_toggled() = 0;
  virtual void on_save_assembly_object_data_toggled() = 0;
  virtual void on_new_sequence_clicked() = 0;
  virtual void on_save_sequence_clicked() = 0;
  // true stops the entry's own handling of the key
  virtual bool on_sequence_name_key_release(GdkEventKey *event) = 0;
  virtual void on_copy_sequence_clicked() = 0;
  virtual void on_delete_sequence_clicked() = 0;
  virtual void on_step_up_clicked() = 0;
  virtual void on_step_down_clicked() = 0;
  virtual void on_remove_step_clicked() = 0;
  virtual void on_add_step_clicked() = 0;
  virtual void on_copy_fastener_clicked() = 0;
  virtual void on_new_fastener_clicked() = 0;
  virtual void on_edit_fastener_clicked() = 0;
  virtual void on_delete_fastener_clicked() = 0;
  virtual void on_show_filter_clicked() = 0;
  virtual void on_reset_filter_clicked() = 0;
  virtual void on_delete_results_clicked() = 0;
  virtual void on_hide_filter_clicked() = 0;
  virtual void on_connected_device_only_toggled() = 0;
  virtual void on_delete_message_clicked() = 0;
  virtual void on_save_messages_clicked() = 0;
  virtual void on_back_to_assembly_clicked() = 0;
  virtual void on_database_location_clicked() = 0;
  virtual void on_lock_clicked() = 0;
  virtual void on_unlock_clicked() = 0;
  virtual void on_locking_state_clicked() = 0;
  virtual void on_main_notebook_switch_page(GtkNotebookPage *page, guint page_number) = 0;

 private:
  Gtk::Widget &build_header(layout_kit &kit);
  void build_navigation_buttons(layout_kit &kit);
  Gtk::Widget &build_information(layout_kit &kit);
  Gtk::Widget &build_wrench_information(layout_kit &kit);
  Gtk::Widget &build_direct_input(layout_kit &kit);
  Gtk::Widget &build_home_page(layout_kit &kit);
  Gtk::Widget &build_presets_page(layout_kit &kit);
  Gtk::Widget &build_database_page(layout_kit &kit);
  Gtk::Widget &build_fastener_data_page(layout_kit &kit);
  Gtk::Widget &build_messages_page(layout_kit &kit);
  Gtk::Widget &build_infrastructure_page(layout_kit &kit);
};

#endif
