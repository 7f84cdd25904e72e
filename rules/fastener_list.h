#ifndef NORVANE_RULES_FASTENER_LIST_H
#define NORVANE_RULES_FASTENER_LIST_H

// What the fastener list shows, read from the library without a widget: the view only takes the
// records. SQL errors propagate as SQLerror_sqlite.

#include "ParamList.h"
#include "records/JointSettingRecord.h"
#include "rules/list_range.h"

#include <vector>

// Appended to a select over joint_setting while a wrench is connected: a pure angle fastener needs
// only its preload within the range, a pure torque fastener only its target torque, every other
// both; a NULL torque or preload counts as within. Its 17 values come from bind_fastener_range.
extern const char *const fastener_range_condition;
void bind_fastener_range(ParamList &p, const ListRange &range);

// The library's fasteners not marked deleted and with a name, in id order, each with its full id and
// its own counts of the sequence steps and results that use it; while `range` is active only those
// within it.
std::vector<JointSettingRecord> fastener_list_records(const ListRange &range);

#endif
