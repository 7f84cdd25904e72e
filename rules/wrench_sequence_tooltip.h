#ifndef NORVANE_RULES_WRENCH_SEQUENCE_TOOLTIP_H
#define NORVANE_RULES_WRENCH_SEQUENCE_TOOLTIP_H

// The tooltip of a sequence read from the wrench: its position and name, and the fasteners of its
// twin in the library (the stored sequence equal to it), so the user sees whether the library
// already holds it. Only looks the database up, never writes; every name is escaped for markup.

#include "records/JointSettingRecord.h"
#include "records/SequenceRecord.h"

#include <string>
#include <vector>

// Markup of `record`, whose steps index `joint_settings` (the wrench's fasteners). A step outside
// that list, or one whose fastener the library lacks, means there is no twin. SQL errors propagate.
std::string wrench_sequence_tooltip(const SequenceRecord &record, const std::vector<JointSettingRecord> &joint_settings);

// `text` with "&", "<", ">", "'" and '"' written as entities.
std::string escaped_markup(const std::string &text);

#endif
