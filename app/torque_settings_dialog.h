#ifndef NORVANE_APP_TORQUE_SETTINGS_DIALOG_H
#define NORVANE_APP_TORQUE_SETTINGS_DIALOG_H

#include "app/generated/torque_settings_dialog_glade.h"
#include "app/torque_settings_owner.h"
#include "records/JointSettingRecord.h"
#include "rules/change_mask.h"
#include "rules/joint_panel_values.h"
#include "rules/panel_ranges.h"

#include <sigc++/connection.h>

#include <cstdint>
#include <optional>
#include <string>

// The fastener settings panel: edits one fastener setting, either the wrench's direct preset with a
// switch per group of fields (switch mode, the main window) or one fastener of the library (single
// mode, the fastener dialog). It shows the held record and gives back what it shows.
class torque_settings_dialog : public torque_settings_dialog_glade {
 public:
  explicit torque_settings_dialog(glade_shared_data *shared);
  ~torque_settings_dialog() override;

  // Binds the panel to its window once, before anything else the host does. `name` plays no part.
  void init(torque_settings_owner *owner, const std::string &name, bool switch_mode);
  // Refills the mode and method combos (no row active afterwards) and selects the connected
  // wrench's type.
  void fill_mode_combos();
  // The host's save button, sensitive from now on exactly while the name is not empty.
  void set_save_button(Gtk::Widget *button);

  void set_joint(const JointSettingRecord &rec);
  // Shows the held record and puts the switches to `mask`.
  void show_joint(uint16_t mask);
  // The held name into the name entry (bytes that are no UTF-8 as "?"), then the record with all
  // switches on.
  void show_joint_with_name();
  // The held record's block rewritten from the fields (typed text counts); a field the user left as
  // show_joint_with_name showed it keeps the held value. The switches' mask goes to `mask` when given.
  // The name stays the held one until take_name.
  JointSettingRecord get_joint(uint16_t *mask);
  // The entry's text as the held name: the typing rule has already filtered what the user typed. A
  // name the entry still shows as show_joint_with_name put it keeps its held bytes.
  void take_name();

  // Switches on where the mask has a bit of their group; the mask itself is not kept.
  void set_switches(uint16_t mask);

  // Range code of the wrench type chosen in the type combo, else default_code x 1000.
  int range_code_of_type(int default_code) const;
  // Wrench type of the connected wrench, else default_type.
  int wrench_type_of_range(int default_type) const;

  // Defaults, bounded by the connected wrench's range or, without one, by the widest range.
  void reset(bool connected);
  // The defaults, then the target and extension of the connected wrench's factory preset.
  void reset_from_wrench();
  // A locked fastener lets the user change its name only: no rule makes another field editable.
  void set_locked(bool locked);

  // Editable groups; a group's switch is editable only in switch mode. The last call decides.
  void set_torque_evaluation_sensitive(bool on);
  void set_angle_evaluation_sensitive(bool on);
  void set_angle_target_sensitive(bool on);
  void set_torque_tolerance_sensitive(bool on);
  void set_angle_tolerance_sensitive(bool on);

  void set_preload_range(float minimum, float maximum);
  void set_target_torque_range(float minimum, float maximum);
  void update_tolerance_ranges();
  void update_angle_ranges();
  void update_extension_range();
  void update_torque_labels();
  void update_angle_labels();

 protected:
  void on_all_switches_on_clicked() override;
  void on_all_switches_off_clicked() override;
  void on_operating_mode_switch_toggled() override;
  void on_method_switch_toggled() override;
  void on_mode_changed() override;
  void on_method_changed() override;
  void on_wrench_type_changed() override;
  void on_other_extension_toggled() override;
  void on_extension_switch_toggled() override;
  void on_target_angle_changed() override;
  void on_preload_switch_toggled() override;
  void on_target_angle_switch_toggled() override;
  void on_unit_switch_toggled() override;
  void on_target_torque_switch_toggled() override;
  void on_target_torque_changed() override;
  void on_unit_changed() override;
  void on_torque_evaluation_switch_toggled() override;
  void on_torque_evaluation_toggled() override;
  void on_torque_lower_tolerance_changed() override;
  void on_torque_upper_tolerance_changed() override;
  void on_angle_evaluation_switch_toggled() override;
  void on_angle_upper_tolerance_changed() override;
  void on_angle_lower_tolerance_changed() override;
  void on_angle_evaluation_toggled() override;

  void on_name_edited();
  void on_torque_tolerance_mode_toggled();
  void on_angle_tolerance_mode_toggled();

 private:
  // The widgets of one evaluation group and the spin its absolute tolerances refer to.
  struct EvaluationWidgets {
    Gtk::RadioButton *yes, *no, *absolute, *percent;
    Gtk::SpinButton *lower, *upper, *target;
  };
  EvaluationWidgets torque_evaluation() const;
  EvaluationWidgets angle_evaluation() const;
  // The radios of an evaluation, then its ranges, then its tolerances (as shown).
  void show_evaluation(const EvaluationWidgets &w, const EvaluationChoice &choice, double lower, double upper,
                       void (torque_settings_dialog::*update_ranges)());
  void show_stored_evaluation(const EvaluationWidgets &w, int tolerance_function, uint16_t lower, uint16_t upper,
                              void (torque_settings_dialog::*update_ranges)());
  void set_evaluation_sensitive(const EvaluationWidgets &w, Gtk::CheckButton *evaluation_switch, bool on);
  void set_tolerance_sensitive(const EvaluationWidgets &w, bool on);
  // Sensitivity as a rule wants it, unless the panel is locked; a switch also needs switch mode.
  void set_field_sensitive(Gtk::Widget *field, bool on);
  void set_switch_sensitive(Gtk::Widget *button, bool on);
  void apply_method_sensitivity(int method);

  // The unit and method the rules work with: a held ft·oz fastener's unit while the combo shows none.
  int shown_unit() const;
  int shown_method() const;
  RangeSource range_source() const;

  struct SwitchWidgets {
    Gtk::CheckButton *button;
    Gtk::Image *image;
  };
  SwitchWidgets switch_widgets(PresetSwitch s) const;
  void show_switch_state(PresetSwitch s);
  void set_all_switches(bool on);
  WrenchState wrench() const;
  // What the fields hold now, typed text committed.
  JointPanelValues panel_values();
  // The program's own text in the name entry, not filtered: the typing rule starts from it.
  void put_name(const std::string &text);

  torque_settings_owner *owner = nullptr;
  bool switch_mode = false;
  bool locked = false;
  Gtk::Widget *save_button = nullptr;
  sigc::connection name_changed_connection;
  sigc::connection torque_mode_connection;
  sigc::connection angle_mode_connection;
  JointSettingRecord joint;
  // What show_joint_with_name showed of the held record, until the fields show something else.
  std::optional<JointPanelValues> shown_values;
  // The name entry's text as the name rule last left it.
  std::string shown_name;
  uint16_t change_mask = all_groups_mask;
};

#endif
