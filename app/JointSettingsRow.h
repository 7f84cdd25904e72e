#ifndef NORVANE_APP_JOINT_SETTINGS_ROW_H
#define NORVANE_APP_JOINT_SETTINGS_ROW_H

#include "records/JointSettingRecord.h"
#include "widgets/RowDataBase.h"

// Row of the fastener list: one library fastener with its counts. Columns: 0 "Id" (the full database
// id), 1 "Name", 2 "Type", 3 "Target", 4 "Sequences" (steps that use it), 5 "Fastener Data" (its
// results). Every cell of a row has the fastener's values as its tooltip.
class JointSettingsRow : public RowDataBase {
 public:
  explicit JointSettingsRow(const JointSettingRecord &setting) : setting(setting), fastener_id(setting.id) {}

  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;
  std::string tooltip_markup(unsigned column, const void *value_data) const override;

  const JointSettingRecord setting;
  const int64_t fastener_id;
};

#endif
