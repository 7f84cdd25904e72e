#ifndef NORVANE_APP_JOINT_RESULT_RECORD_H
#define NORVANE_APP_JOINT_RESULT_RECORD_H

#include "app/JointSettingRecord.h"
#include "app/SequenceRecord.h"
#include "widgets/RowDataBase.h"

#include <array>
#include <cstdint>
#include <functional>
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
  int32_t time = 0;                   // seconds since 1970 UTC
  int32_t max_torque = 0;             // 0.001 N·m
  int id = 0;                         // joint_data row; 0 for a result from the wrench
  bool tolerance_ok = false;          // of database records
  std::string assembly_ident;

  int16_t angle() const { return int16_t(raw[8] | (raw[9] << 8)); }
  void set_angle(int16_t angle) {
    raw[8] = uint8_t(angle);
    raw[9] = uint8_t(uint16_t(angle) >> 8);
  }
};

// A result chunk of the wrench's memory image: [0] sequence index, [1] fastener index, [2..4]
// time offset to `time_base` (unsigned 24-bit), [5..7] peak torque (signed 24-bit), [8..9] angle.
// An index beyond the lists read gives the empty sequence name or the default fastener setting.
JointResultRecord result_from_chunk(const uint8_t chunk[10], uint32_t time_base, uint32_t serno,
                                    const std::vector<SequenceRecord> &sequences,
                                    const std::vector<JointSettingRecord> &joint_settings);

// The results list's row: 18 columns (export, id, assembly object, serial number, direct/edited,
// sequence, setting, target torque, torque, torque tolerance, target angle, angle, angle tolerance,
// preload, unit, method, time, result).
class DataRow : public RowDataBase {
 public:
  explicit DataRow(const JointResultRecord &record) : record_(record) {}
  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;
  const JointResultRecord &record() const { return record_; }

  static constexpr unsigned columns = 18;

 private:
  cH_EntryValueBase time_cell() const;
  JointResultRecord record_;
};

// The time column groups results by the main window's "Cumulation" choice (0 time, 1 date, 2 week,
// 3 month, 4 quarter, 5 year), read each time a cell is made. Without a source (the window not
// built yet) the time form is used.
void set_results_cumulation_source(std::function<int()> source);

#endif
