/*
 * Turns a grouping tree into numbered export lines. walk_table_rows goes depth-first through
 * children in map order and descends into open nodes. Each leaf or closed node goes to the sink
 * with the fields that table_line_fields picks.
 */
#include "widgets/table_row_walk.h"

std::vector<cH_EntryValueBase> table_line_fields(const SimpleTreeGrouping::Node &row,
                                                 const std::vector<unsigned> &columns, const void *value_data) {
  std::vector<cH_EntryValueBase> fields;
  fields.reserve(columns.size());
  for (unsigned i = 0; i < columns.size(); ++i) {
    const unsigned c = columns[i];
    // With childrens_deep 2, positions 0 and 1 take the leaf's values, and from position 2 on the
    // sum row's value or an empty cell.
    if (row.childrens_deep == 0 || row.childrens_deep > i)
      fields.push_back(row.leafdata->column_value(c, value_data));
    else if (row.sum_row)
      fields.push_back(row.sum_row->column_value(c, value_data));
    else
      fields.push_back(cH_EntryValueBase());
  }
  return fields;
}

void walk_table_rows(const SimpleTreeGrouping::Node &parent, SimpleTreeGrouping::NodePath &path, int &line,
                     const TableWalk &walk, TableLineSink &sink) {
  // The new last index counts the children as they are visited and is popped at the end, so path
  // is the same on return.
  path.push_back(0);
  for (const auto &entry : parent.children) {
    const SimpleTreeGrouping::Node &row = entry.second;
    if (!row.children.empty() && walk.expanded(path)) {
      walk_table_rows(row, path, line, walk, sink);
    } else {
      sink.line(line, table_line_fields(row, walk.columns, walk.value_data));
      ++line;
    }
    ++path.back();
  }
  path.pop_back();
}
