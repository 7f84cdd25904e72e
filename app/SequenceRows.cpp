/*
 * Fills the cells and tooltips of three sequence list rows. A sequence-list row shifts a
 * fastener's id by the offset in column 0, and a step row shows its step number there. A
 * wrench-sequence row logs each step id when built and builds its tooltip from the fasteners it
 * copied.
 */
#include "app/SequenceRows.h"

#include "Misc/program_output.h"
#include "rules/wrench_sequence_tooltip.h"

#include "win32_utf8.h"

#include <limits>

cH_EntryValueBase SequenceListRow::column_value(unsigned column, const void *value_data) const {
  if (column == 0 && fastener) {
    // A fastener's Id lies above the offset, apart from every sequence's; an id below 1 would show as
    // one of theirs, and one within the offset of the top of 64 bits has no sum to show.
    if (id() < 1 || id() > std::numeric_limits<int64_t>::max() - fastener_id_offset)
      return cH_EntryValueBase(unshown_sign);
    // Example: fastener id 5 shows as 10005.
    return cH_EntryValueBase(fastener_id_offset + id());
  }
  return RowDataBase_easy::column_value(column, value_data);
}

bool is_row_with_id(const cH_RowDataBase &row, int64_t id) {
  // A row of another type gives null and counts as no match.
  const auto *listed = dynamic_cast<const SequenceListRow *>(row.get());
  return listed && !listed->is_fastener() && listed->id() == id;
}

SequenceRow::SequenceRow(const JointSettingRecord &fastener, int step_number)
    : RowDataBase_easy(fastener.id, fastener.name, joint_method_text(fastener.block), target_text(fastener)),
      step_number(step_number),
      fastener_(fastener) {}

cH_EntryValueBase SequenceRow::column_value(unsigned column, const void *value_data) const {
  // Column 0 shows the step number in place of the stored fastener id, which fastener_id() still
  // returns.
  if (column == 0) return cH_EntryValueBase(step_number);
  if (column <= 3) return RowDataBase_easy::column_value(column, value_data);
  return cH_EntryValueBase();
}

SequenceInKeyRow::SequenceInKeyRow(const SequenceRecord &record, int index,
                                   const std::vector<JointSettingRecord> &joint_settings)
    : record_(record), index_(index), joint_settings_(joint_settings) {
  for (int64_t step : record_.steps) program_line(repeat_stream::output, "JS id") << "JS id " << step;
}

cH_EntryValueBase SequenceInKeyRow::column_value(unsigned column, const void *) const {
  switch (column) {
    case 0: return cH_EntryValueBase(index_);
    case 1: return cH_EntryValueBase(record_.name);
    case 2: return cH_EntryValueBase(int(record_.steps.size()));
    default: return cH_EntryValueBase();
  }
}

std::string SequenceInKeyRow::tooltip_markup(unsigned, const void *) const {
  // The same tooltip for every column.
  return wrench_sequence_tooltip(record_, joint_settings_);
}
