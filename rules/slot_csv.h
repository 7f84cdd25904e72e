#ifndef NORVANE_RULES_SLOT_CSV_H
#define NORVANE_RULES_SLOT_CSV_H

// The file an assembly slot leaves when it completes: its heading (slot, process step, sequence, cell,
// terminal, operator) and the results of the slot's own wrench, in Windows-1252 with CR LF line ends;
// a value that holds ";", a double quote or a line break is quoted (csv_field).

#include "datastore/slot_store.h"
#include "records/JointSettingRecord.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// Appends `utf8` converted to Windows-1252; a character the code page lacks becomes "?", and so does
// each byte that is not part of a valid UTF-8 character (the text after it is kept).
void csv_put_text(std::string &out, const std::string &utf8);

// "-5.0%/+7.5%", or with the absolute function "-1.2N·m/+1.2N·m" (one decimal each). A bound the
// block could not hold, or an absolute one of a target it could not, is unshown_sign: "-?%/+7.5%".
std::string torque_tolerance_text(const JointSettingRecord &setting);
// "-10%/+15%" (whole percentages), or with the absolute function the percentages as degrees: "-3°/+3°".
std::string angle_tolerance_text(const JointSettingRecord &setting);

// `value` rounded half away from zero to `decimals` places, "." as point and no grouping.
std::string slot_number_text(double value, int decimals);
// A result's local time: "2013-4-5 8:03:09+2" (offset in whole hours).
std::string slot_time_text(std::time_t time);

// The whole file of slot `id`, as UTF-8 lines ending in CR LF (not yet converted). Database errors
// propagate as SQLerror_sqlite; a heading without its row gives empty values. `ran`: the step,
// sequence and cell the slot ran, which its heading names whatever the rows say by now.
std::string slot_csv_lines(int64_t id, const std::optional<SlotStep> &ran = std::nullopt);

// Writes the file of slot `id` to `name`: 0, or -2 when it cannot be opened. A database error shows
// its box and writes nothing; a failed write or close shows a box with the file and the reason and
// removes the file.
int write_slot_csv(const std::string &name, int64_t id, const std::optional<SlotStep> &ran = std::nullopt);

// The file of slot `id` in the working directory, named slot_<id>_<serial>_<finished>.csv. Lets no
// error out: each one is shown in its box.
void export_slot_csv(int64_t id, const std::optional<SlotStep> &ran = std::nullopt);

#endif
