#ifndef NORVANE_APP_GENERATED_TORQUE_SETTINGS_DIALOG_GLADE_H
#define NORVANE_APP_GENERATED_TORQUE_SETTINGS_DIALOG_GLADE_H

#include "app/generated/glade_shared_data.h"

#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/toolbar.h>
#include <gtkmm/toolbutton.h>

// Layout of the fastener settings panel: the switch toolbar over six group boxes (operating mode,
// adaption, torque wrench preset, angle value, torque and angle evaluation). Every widget is built,
// set and shown before the handlers are connected, so building runs none of them. The device-type
// row is never shown here. The hosts reach the widgets directly (a locked fastener dialog goes
// through the panel's set_locked, so that no rule makes a field editable again).
class torque_settings_dialog_glade : public Gtk::VBox {
 public:
  Gtk::ToolButton *switches_on_button;
  Gtk::ToolButton *switches_off_button;
  Gtk::Toolbar *switches_toolbar;
  Gtk::Image *operating_mode_switch_image;
  Gtk::CheckButton *operating_mode_switch;
  Gtk::Label *name_label;
  Gtk::Image *method_switch_image;
  Gtk::CheckButton *method_switch;
  Gtk::ComboBoxText *mode_combo;
  Gtk::ComboBoxText *method_combo;
  Gtk::Entry *name_entry;
  Gtk::ComboBoxText *wrench_type_combo;
  Gtk::Label *wrench_type_label;
  Gtk::SpinButton *alert_spin;
  Gtk::ComboBoxText *extension_combo;
  Gtk::CheckButton *other_extension_check;
  Gtk::SpinButton *other_extension_spin;
  Gtk::HBox *extension_box;
  Gtk::Image *extension_switch_image;
  Gtk::CheckButton *extension_switch;
  Gtk::SpinButton *target_angle_spin;
  Gtk::SpinButton *preload_spin;
  Gtk::Image *preload_switch_image;
  Gtk::CheckButton *preload_switch;
  Gtk::Image *target_angle_switch_image;
  Gtk::CheckButton *target_angle_switch;
  Gtk::Image *unit_switch_image;
  Gtk::CheckButton *unit_switch;
  Gtk::Image *target_torque_switch_image;
  Gtk::CheckButton *target_torque_switch;
  Gtk::SpinButton *target_torque_spin;
  Gtk::ComboBoxText *unit_combo;
  Gtk::Image *torque_evaluation_switch_image;
  Gtk::CheckButton *torque_evaluation_switch;
  Gtk::RadioButton *torque_evaluation_no_radio;
  Gtk::HBox *torque_evaluation_box;
  Gtk::RadioButton *torque_absolute_radio;
  Gtk::Label *torque_unit_label;
  Gtk::SpinButton *torque_lower_spin;
  Gtk::SpinButton *torque_upper_spin;
  Gtk::RadioButton *torque_evaluation_yes_radio;
  Gtk::RadioButton *torque_percent_radio;
  Gtk::Label *torque_lower_limit_label;
  Gtk::Label *torque_upper_limit_label;
  Gtk::Label *torque_lower_value_label;
  Gtk::Label *torque_upper_value_label;
  Gtk::Image *angle_evaluation_switch_image;
  Gtk::CheckButton *angle_evaluation_switch;
  Gtk::Label *angle_lower_value_label;
  Gtk::Label *angle_upper_value_label;
  Gtk::SpinButton *angle_upper_spin;
  Gtk::SpinButton *angle_lower_spin;
  Gtk::RadioButton *angle_absolute_radio;
  Gtk::RadioButton *angle_evaluation_no_radio;
  Gtk::RadioButton *angle_evaluation_yes_radio;
  Gtk::RadioButton *angle_percent_radio;
  Gtk::Label *angle_upper_limit_caption;
  Gtk::Label *angle_upper_limit_label;
  Gtk::Label *angle_lower_limit_caption;
  Gtk::Label *angle_lower_limit_label;

  // `shared` belongs to the host window; the panel does not use it.
  explicit torque_settings_dialog_glade(glade_shared_data *shared);
  // Deletes the five combo boxes the panel owns; the other widgets go with their containers.
  ~torque_settings_dialog_glade() override;

  torque_settings_dialog_glade(const torque_settings_dialog_glade &) = delete;
  torque_settings_dialog_glade &operator=(const torque_settings_dialog_glade &) = delete;

 protected:
  virtual void on_all_switches_on_clicked() = 0;
  virtual void on_all_switches_off_clicked() = 0;
  virtual void on_operating_mode_switch_toggled() = 0;
  virtual void on_method_switch_toggled() = 0;
  virtual void on_mode_changed() = 0;
  virtual void on_method_changed() = 0;
  virtual void on_wrench_type_changed() = 0;
  virtual void on_other_extension_toggled() = 0;
  virtual void on_extension_switch_toggled() = 0;
  virtual void on_target_angle_changed() = 0;
  virtual void on_preload_switch_toggled() = 0;
  virtual void on_target_angle_switch_toggled() = 0;
  virtual void on_unit_switch_toggled() = 0;
  virtual void on_target_torque_switch_toggled() = 0;
  virtual void on_target_torque_changed() = 0;
  virtual void on_unit_changed() = 0;
  virtual void on_torque_evaluation_switch_toggled() = 0;
  virtual void on_torque_evaluation_toggled() = 0;
  virtual void on_torque_lower_tolerance_changed() = 0;
  virtual void on_torque_upper_tolerance_changed() = 0;
  virtual void on_angle_evaluation_switch_toggled() = 0;
  virtual void on_angle_upper_tolerance_changed() = 0;
  virtual void on_angle_lower_tolerance_changed() = 0;
  virtual void on_angle_evaluation_toggled() = 0;
};

#endif
