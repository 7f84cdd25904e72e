#ifndef NORVANE_APP_TORQUE_SETTINGS_ROWS_H
#define NORVANE_APP_TORQUE_SETTINGS_ROWS_H

// The rows of the fastener panel's combos, shared by every panel: the key of each row, in row order.

#include "widgets/ComboValueMap.h"

namespace panel_rows {
const ComboValueMap<int>::Map &wrench_types();
const ComboValueMap<float>::Map &extensions();
const ComboValueMap<int>::Map &units();
// Refilled by fill_mode_combos with the same keys.
ComboValueMap<int>::Map &modes();
ComboValueMap<int>::Map &methods();
}  // namespace panel_rows

#endif
