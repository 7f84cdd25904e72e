#include "app/SequenceRows.h"

#include <iostream>

cH_EntryValueBase SequenceRow::column_value(unsigned column, const void *value_data) const {
  if (column == 0) return cH_EntryValueBase(step_number);
  if (column <= 3) return RowDataBase_easy::column_value(column, value_data);
  return cH_EntryValueBase();
}

SequenceInKeyRow::SequenceInKeyRow(const SequenceRecord &record, int index) : record_(record), index_(index) {
  for (int step : record_.steps) std::cout << "JS id " << step << "\n";
}

cH_EntryValueBase SequenceInKeyRow::column_value(unsigned column, const void *) const {
  switch (column) {
    case 0: return cH_EntryValueBase(index_);
    case 1: return cH_EntryValueBase(record_.name);
    case 2: return cH_EntryValueBase(int(record_.steps.size()));
    default: return cH_EntryValueBase();
  }
}
