#ifndef NORVANE_APP_SEQUENCE_ROWS_H
#define NORVANE_APP_SEQUENCE_ROWS_H

#include "records/SequenceRecord.h"
#include "widgets/RowDataBase_easy.h"

#include <string>

// Row of the sequence list and of the sequences-in-database list: id, name, number of steps
// (titles "Id", "Name", "Joints").
typedef RowDataBase_easy<int, std::string, int> SequenceListRow;

// Row of the step list: the fastener's database id, name, method text and target text, and the step
// number (1 for the first step). Columns: 0 step number, 1 name, 2 method, 3 target
// (titles "Number", "Name", "Type", "Target").
class SequenceRow : public RowDataBase_easy<int, std::string, std::string, std::string> {
 public:
  SequenceRow(int fastener_id, const std::string &name, const std::string &method, const std::string &target,
              int step_number)
      : RowDataBase_easy(fastener_id, name, method, target), step_number(step_number) {}

  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;

  int fastener_id() const { return member<0>(); }
  // Renumbered in place when steps move.
  mutable int step_number;
};

// Row of the sequences-in-wrench list: a copy of a sequence read from the wrench and its index in
// the conversation's sequence list. Columns: 0 index, 1 name, 2 number of steps.
class SequenceInKeyRow : public RowDataBase {
 public:
  SequenceInKeyRow(const SequenceRecord &record, int index);
  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;

  const SequenceRecord &record() const { return record_; }
  int index() const { return index_; }

 private:
  SequenceRecord record_;
  int index_;
};

#endif
