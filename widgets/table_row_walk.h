#ifndef NORVANE_WIDGETS_TABLE_ROW_WALK_H
#define NORVANE_WIDGETS_TABLE_ROW_WALK_H

// The row walk of the table export, shared by its file formats: which rows of a grouping tree
// become lines, in which order, and which value stands in each field. The file format is a line
// sink; the view answers only which nodes it shows open.

#include "widgets/SimpleTreeGrouping.h"

#include <functional>
#include <vector>

class TableLineSink {
 public:
  virtual ~TableLineSink() = default;
  // One line: `number` is the walk's line counter (1 for the first line below the header), one
  // field per shown column in display order.
  virtual void line(int number, const std::vector<cH_EntryValueBase> &fields) = 0;
};

struct TableWalk {
  // The data column at each display position (hidden columns have none).
  std::vector<unsigned> columns;
  const void *value_data;
  // Whether the view shows the children of the node at this path.
  std::function<bool(const SimpleTreeGrouping::NodePath &)> expanded;
};

// The fields of the line a row gives. A leaf (and a node up to its childrens_deep) carries its own
// values, the grouping columns included, though the view blanks them below a node; from a node's
// childrens_deep on its rows differ: the sum row's value, or an empty cell.
std::vector<cH_EntryValueBase> table_line_fields(const SimpleTreeGrouping::Node &row,
                                                 const std::vector<unsigned> &columns, const void *value_data);

// The lines of the rows below `parent`, whose path is `path`, in the view's order: an open node
// gives no line of its own but its children's; a leaf or a closed node one line. `line` counts
// every line given; `path` is the same on return.
void walk_table_rows(const SimpleTreeGrouping::Node &parent, SimpleTreeGrouping::NodePath &path, int &line,
                     const TableWalk &walk, TableLineSink &sink);

#endif
