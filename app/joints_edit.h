#ifndef NORVANE_APP_JOINTS_EDIT_H
#define NORVANE_APP_JOINTS_EDIT_H

#include "app/generated/joints_edit_glade.h"
#include "app/torque_settings_owner.h"
#include "records/JointSettingRecord.h"

// The fastener edit dialog: one library fastener in the panel's single-fastener mode, for one
// create, edit or copy. A locked dialog lets the user change the name only (a fastener that results
// refer to). Run it with run(); OK (-5) means Save.
class joints_edit : public joints_edit_glade {
 public:
  // `owner` (may be null) tells the panel which wrench is connected.
  joints_edit(torque_settings_owner *owner, bool locked);

  void set_joint(const JointSettingRecord &record);
  // The record the panel builds from its fields, with the name taken at Save.
  JointSettingRecord get_joint();

 protected:
  void on_save_clicked() override;
};

#endif
