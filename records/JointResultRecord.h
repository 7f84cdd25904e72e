#ifndef NORVANE_RECORDS_JOINT_RESULT_RECORD_H
#define NORVANE_RECORDS_JOINT_RESULT_RECORD_H

#include "records/JointSettingRecord.h"
#include "records/SequenceRecord.h"
#include "records/le_bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One fastening done with the wrench. `raw` is the 10-byte result chunk as read; afterwards only
// bytes 8-9 (the peak angle, signed 16-bit little-endian, 0.1°) are read again, and records rebuilt
// from the database set only those two bytes.
struct JointResultRecord {
  std::array<uint8_t, 10> raw{};
  std::string sequence_name;          // empty: done with the direct preset
  JointSettingRecord joint_setting;
  uint32_t serno = 0;
  uint32_t time = 0;                  // seconds since 1970 UTC, unsigned on the wrench (to 2106)
  int32_t max_torque = 0;             // 0.001 N·m
  int64_t id = 0;                     // joint_data row; 0 for a result from the wrench
  bool tolerance_ok = false;          // of database records
  std::string assembly_ident;
  // Of database records: the stored values its field above cannot hold (another program wrote them).
  // Such a field holds 0 and every list, export and file shows unshown_sign for it.
  enum Field : uint8_t { serno_field = 1, time_field = 2, torque_field = 4, angle_field = 8 };
  uint8_t unfit = 0;
  bool shows(Field field) const { return !(unfit & field); }

  int16_t angle() const { return int16_t(get_u16(&raw[8])); }
  void set_angle(int16_t angle) {
    put_u16(&raw[8], uint16_t(angle));
  }
};

// Whether in_tolerance judged the values as stored: the result's torque and angle and its fastener's
// target and tolerances each held by its field. Else the verdict is unknown and shown as the sign.
bool verdict_shown(const JointResultRecord &r);

// A result chunk of the wrench's memory image: [0] sequence index, [1] fastener index, [2..4]
// time offset to `time_base` (unsigned 24-bit), [5..7] peak torque (signed 24-bit), [8..9] angle.
// An index beyond the lists read gives the empty sequence name or the default fastener setting.
JointResultRecord result_from_chunk(const uint8_t chunk[10], uint32_t time_base, uint32_t serno,
                                    const std::vector<SequenceRecord> &sequences,
                                    const std::vector<JointSettingRecord> &joint_settings);

#endif
