/*
 * Wraps the torque settings panel as a one-fastener dialog: the panel starts in single mode,
 * locked or not, and is tied to the dialog's Save button, while Save only takes the typed name
 * into the panel.
 */
#include "app/joints_edit.h"

#include "app/torque_settings_dialog.h"

joints_edit::joints_edit(torque_settings_owner *owner, bool locked) {
  panel->init(owner, "", false);
  panel->set_locked(locked);
  panel->set_save_button(save_button);
  // A null owner counts as no wrench connected.
  panel->reset(owner && owner->connected_wrench().connected);
}

void joints_edit::set_joint(const JointSettingRecord &record) {
  panel->set_joint(record);
  panel->show_joint_with_name();
}

JointSettingRecord joints_edit::get_joint() { return panel->get_joint(nullptr); }

void joints_edit::on_save_clicked() { panel->take_name(); }
