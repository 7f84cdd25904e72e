#include "rules/own_write_lists.h"

#include <bitset>

namespace {

// The stored rows a list may read.
enum Rows {
  fastener_rows,
  sequence_rows,
  step_rows,  // a sequence's fasteners, in order
  result_rows,
  assembly_object_rows,
  cell_rows,
  placed_wrench_rows,
  process_step_rows,
  terminal_rows,
  device_rows,  // every wrench that connected
  row_kinds
};
using RowSet = std::bitset<row_kinds>;

RowSet rows(std::initializer_list<Rows> kinds) {
  RowSet set;
  for (Rows kind : kinds) set.set(kind);
  return set;
}

struct ListReads {
  ShownList list;
  // Rows the list shows or counts one by one: a row added shows in it.
  RowSet listed;
  // Rows it reads only where a row of its own names them (a join): a row added shows nowhere until
  // one names it, a row changed or deleted does.
  RowSet named;
};

// What each list's statement reads.
const ListReads list_reads[] = {
    {ShownList::fasteners, rows({fastener_rows, step_rows, result_rows}), {}},
    // Steps count only while their fastener is not deleted, and lie in the connected wrench's range.
    {ShownList::library_sequences, rows({sequence_rows, step_rows}), rows({fastener_rows})},
    {ShownList::library_entries, rows({sequence_rows, step_rows, fastener_rows}), {}},
    {ShownList::results, rows({result_rows}), rows({fastener_rows, sequence_rows, assembly_object_rows})},
    {ShownList::setup_process_steps, rows({process_step_rows}), rows({sequence_rows, placed_wrench_rows, cell_rows})},
    {ShownList::setup_terminals, rows({terminal_rows}), rows({cell_rows})},
    {ShownList::setup_wrenches, rows({placed_wrench_rows}), rows({cell_rows})},
};

struct WriteTouches {
  OwnWrite write;
  RowSet added;
  // Changed or deleted.
  RowSet changed;
};

const WriteTouches write_touches[] = {
    {OwnWrite::fastener, rows({fastener_rows}), rows({fastener_rows, step_rows})},
    {OwnWrite::sequence, rows({sequence_rows, step_rows}), rows({sequence_rows, step_rows})},
    {OwnWrite::library_copy, rows({fastener_rows, sequence_rows, step_rows}), {}},
    {OwnWrite::process_step, rows({process_step_rows}), rows({process_step_rows})},
    {OwnWrite::result, {}, rows({result_rows})},
    {OwnWrite::cell, rows({cell_rows}), {}},
    {OwnWrite::terminal, rows({terminal_rows}), rows({terminal_rows})},
    {OwnWrite::placed_wrench, rows({placed_wrench_rows}), rows({placed_wrench_rows})},
    {OwnWrite::import, rows({fastener_rows, sequence_rows, step_rows, result_rows, assembly_object_rows, device_rows}),
     {}},
};

}  // namespace

std::vector<ShownList> lists_to_refill(OwnWrite write) {
  RowSet added, changed;
  for (const WriteTouches &w : write_touches)
    if (w.write == write) {
      added = w.added;
      changed = w.changed;
    }
  std::vector<ShownList> lists;
  for (const ListReads &l : list_reads)
    if ((l.listed & (added | changed)).any() || (l.named & changed).any()) lists.push_back(l.list);
  return lists;
}

std::vector<ShownList> every_shown_list() {
  std::vector<ShownList> lists;
  for (const ListReads &l : list_reads) lists.push_back(l.list);
  return lists;
}
