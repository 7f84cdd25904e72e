#ifndef NORVANE_RULES_JOINT_SETTING_TOOLTIP_H
#define NORVANE_RULES_JOINT_SETTING_TOOLTIP_H

#include "records/JointSettingRecord.h"

#include <string>

// A fastener's values as the fastener list's tooltip shows them: one "label:\n value\n" line pair
// each, translated labels, numbers with "." and fixed decimals. A pure angle fastener has no target
// torque, so that value is empty.
std::string joint_setting_tooltip(const JointSettingRecord &setting);

#endif
