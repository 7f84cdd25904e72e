/*
 * Wraps every change to the row vector in signals: replacing or clearing it is bracketed by
 * please_detach and please_attach, while a single append is announced only after the row is
 * already in the vector.
 */
#include "widgets/SimpleTreeModel.h"

#include <utility>

void SimpleTreeModel::replace_lines(const std::vector<cH_RowDataBase> &rows) {
  please_detach.emit();
  lines = rows;
  please_attach.emit();
}

void SimpleTreeModel::replace_lines(std::vector<cH_RowDataBase> &&rows) {
  please_detach.emit();
  lines = std::move(rows);
  please_attach.emit();
}

void SimpleTreeModel::remove_all() {
  please_detach.emit();
  lines.clear();
  please_attach.emit();
}

void SimpleTreeModel::add_line(const cH_RowDataBase &row) {
  lines.push_back(row);
  line_appended.emit(row);
}
