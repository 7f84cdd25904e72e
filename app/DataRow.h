#ifndef NORVANE_APP_DATA_ROW_H
#define NORVANE_APP_DATA_ROW_H

#include "records/JointResultRecord.h"
#include "widgets/RowDataBase.h"

#include <functional>
#include <utility>

// The results list's row: 18 columns (export, id, assembly object, serial number, direct/edited,
// sequence, setting, target torque, torque, torque tolerance, target angle, angle, angle tolerance,
// preload, unit, method, time, result).
class DataRow : public RowDataBase {
 public:
  explicit DataRow(JointResultRecord record) : record_(std::move(record)) {}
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
