// The records a window test puts into the wrench's lists in memory, as a read leaves them.
#ifndef NORVANE_TESTS_APP_WRENCH_RECORDS_H
#define NORVANE_TESTS_APP_WRENCH_RECORDS_H

#include "records/JointSettingRecord.h"
#include "records/SequenceRecord.h"

#include <cstdint>
#include <string>
#include <vector>

inline SequenceRecord wrench_sequence(const std::string &name, std::vector<int64_t> steps, uint8_t position) {
  SequenceRecord r;
  r.name = name;
  r.steps = std::move(steps);
  r.position = position;
  return r;
}

inline JointSettingRecord wrench_fastener(const std::string &name, int32_t torque) {
  JointSettingRecord r;
  r.name = name;
  r.block.Torque_Set_Point = torque;
  return r;
}

#endif
