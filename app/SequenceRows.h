#ifndef NORVANE_APP_SEQUENCE_ROWS_H
#define NORVANE_APP_SEQUENCE_ROWS_H

#include "records/JointSettingRecord.h"
#include "records/SequenceRecord.h"
#include "widgets/RowDataBase_easy.h"

#include <string>
#include <vector>

// Row of the sequence list and of the sequences-in-database list: id, name, number of steps
// (titles "Id", "Name", "Joints"). The second list also offers single fasteners as one-step
// sequences: such a row carries the fastener's id, marked as a fastener, and its "Id" column shows
// 10000 + the id (unshown_sign where the sum leaves 64 bits).
class SequenceListRow : public RowDataBase_easy<int64_t, std::string, int> {
 public:
  static constexpr int fastener_id_offset = 10000;

  // A fastener row's record carries the fastener's id and name, and the fastener as its one step.
  explicit SequenceListRow(const SequenceRecord &listed, bool fastener = false)
      : RowDataBase_easy(listed.id, listed.name, int(listed.steps.size())), fastener(fastener), listed_(listed) {}

  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;

  // The full sequence id, or the full fastener id of a fastener row.
  int64_t id() const { return member<0>(); }
  bool is_fastener() const { return fastener; }
  // What an action on the row compares the stored row with.
  const SequenceRecord &listed() const { return listed_; }

 private:
  bool fastener;
  SequenceRecord listed_;
};

// Whether `row` is the sequence row of sequence `id` (a fastener row never is).
bool is_row_with_id(const cH_RowDataBase &row, int64_t id);

// Row of the step list: the fastener as the list that gave it showed it (its database id, name,
// method text and target text), and the step number (1 for the first step). Columns: 0 step
// number, 1 name, 2 method, 3 target (titles "Number", "Name", "Type", "Target").
class SequenceRow : public RowDataBase_easy<int64_t, std::string, std::string, std::string> {
 public:
  SequenceRow(const JointSettingRecord &fastener, int step_number);

  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;

  int64_t fastener_id() const { return member<0>(); }
  // What a save compares the stored fastener with.
  const JointSettingRecord &fastener() const { return fastener_; }
  // Renumbered in place when steps move.
  mutable int step_number;

 private:
  JointSettingRecord fastener_;
};

// Row of the sequences-in-wrench list: a copy of a sequence read from the wrench and its index in
// the conversation's sequence list. Columns: 0 index, 1 name, 2 number of steps. Its tooltip names the
// fasteners of the library's twin of the sequence; the wrench's fasteners (`joint_settings`, which
// the steps index) are copied for it.
class SequenceInKeyRow : public RowDataBase {
 public:
  SequenceInKeyRow(const SequenceRecord &record, int index,
                   const std::vector<JointSettingRecord> &joint_settings = {});
  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;
  std::string tooltip_markup(unsigned column, const void *value_data) const override;

  const SequenceRecord &record() const { return record_; }
  int index() const { return index_; }

 private:
  SequenceRecord record_;
  int index_;
  std::vector<JointSettingRecord> joint_settings_;
};

#endif
