/*
 * Supplies the cells and tooltip of a fastener-list row: each of the six columns shows a field of
 * the copied record or a text derived from it.
 */
#include "app/JointSettingsRow.h"

#include "rules/joint_setting_tooltip.h"
#include "widgets/toolkit_text.h"

namespace {
constexpr unsigned column_count = 6;
}

cH_EntryValueBase JointSettingsRow::column_value(unsigned column, const void *) const {
  switch (column) {
    case 0: return cH_EntryValueBase(fastener_id);
    case 1: return cH_EntryValueBase(setting.name);
    case 2: return cH_EntryValueBase(joint_method_text(setting.block));
    case 3: return cH_EntryValueBase(target_text(setting));
    case 4: return cH_EntryValueBase(int(setting.sequence_count));
    case 5: return cH_EntryValueBase(int(setting.result_count));
    default: return cH_EntryValueBase();
  }
}

std::string JointSettingsRow::tooltip_markup(unsigned column, const void *) const {
  // Columns past the switch's last case get no tooltip, so column_count must match it; every other
  // column shares the one record tooltip.
  if (column >= column_count) return "";
  return markup_text(joint_setting_tooltip(setting));
}
