#ifndef NORVANE_WIDGETS_SIMPLETREE_H
#define NORVANE_WIDGETS_SIMPLETREE_H

// The grouping list widget of every list of the program: SimpleTree_Basic with the table export
// and the selection of rows that pass a test.

#include "widgets/SimpleTree_Basic.h"
#include "widgets/export_command_rules.h"
#include "widgets/table_row_walk.h"

#include <gtkmm/window.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace YExcel {
class ExcelSheet;
}

class SimpleTree : public SimpleTree_Basic {
 public:
  typedef SimpleTreeGrouping::iterator iterator;

  explicit SimpleTree(unsigned columns) : SimpleTree_Basic(columns) {}

  // The popup menu's exports: with exactly one row selected, ask for a file in the save dialog
  // and write what the view shows into it.
  void export_xls() override;
  void export_csv() override;

  // The header and the lines of the rows the export starts at, as the view shows them, into a
  // CSV file (csv_table_format.h); a failure is reported in the error box (export_file.h).
  void write_csv(const std::string &utf8path);
  // The CSV lines of the rows below `rows` (the children of a row of this view, or its top level).
  void write_csv_rows(std::ostream &os, int &line, const Gtk::TreeNodeChildren &rows);

  // The same as an XLS workbook (xls_table_format.h): one sheet named after the list, the header
  // in bold, typed cells, a word on standard output for each number. A table larger than a sheet
  // writes nothing; it and a failed save are reported in an error box.
  void write_xls(const std::string &utf8path);
  // The sheet rows of the lines below `rows`, from row `line` on; `line` ends at the next free row.
  void write_xls_rows(YExcel::ExcelSheet &sheet, int &line, const Gtk::TreeNodeChildren &rows);

  // Walks the store's nodes in [first, last) in display order: every leaf whose row passes
  // test(row, arg) is opened to and selected; a node's children are walked likewise. first_only
  // ends the walk of the sibling range in which a match was found; the enclosing ranges go on.
  // The existing selection stays.
  template <class Test, class Arg>
  void select_matching(iterator first, iterator last, Test test, const Arg &arg, bool first_only);
  // The same below a node of the store (its root for the whole tree).
  template <class Test, class Arg>
  void select_matching(const SimpleTreeGrouping::Node &node, Test test, const Arg &arg, bool first_only);

 protected:
  // An export command: the proposed name, the file type and the save dialog, which calls the
  // writer with the chosen path before it returns. Nothing unless exactly one row is selected.
  void run_export(const ExportFormat &format, const sigc::slot<void, const std::string &> &writer);
  // The view's top-level window, or null.
  Gtk::Window *owner_window();
  // The header texts, one per shown column in display order.
  std::vector<std::string> export_titles() const;
  // Where the lines start: the top level with multiple selection, else the selected row's children
  // (none of a leaf); nothing when no single row is selected.
  std::optional<Gtk::TreeNodeChildren> export_start_rows() const;
  // The walk both file formats share: every line below `rows` to the sink, `line` counting on.
  void walk_export_rows(TableLineSink &sink, int &line, const Gtk::TreeNodeChildren &rows);
};

template <class Test, class Arg>
void SimpleTree::select_matching(iterator first, iterator last, Test test, const Arg &arg, bool first_only) {
  for (iterator it = first; it != last; ++it) {
    SimpleTreeGrouping::Node &node = it->second;
    if (node.childrens_deep == 0) {
      if (!test(node.leafdata, arg)) continue;
      const Gtk::TreeModel::Path path = store->getPath(it);
      expand_to_path(path);
      get_selection()->select(path);
      if (first_only) return;
    } else if (!node.children.empty()) {
      select_matching(node.children.begin(), node.children.end(), test, arg, first_only);
    }
  }
}

template <class Test, class Arg>
void SimpleTree::select_matching(const SimpleTreeGrouping::Node &node, Test test, const Arg &arg, bool first_only) {
  // The store hands out its nodes read-only; the walk changes none, it only needs entries that
  // name a path.
  SimpleTreeGrouping::Children &children = const_cast<SimpleTreeGrouping::Children &>(node.children);
  select_matching(children.begin(), children.end(), test, arg, first_only);
}

#endif
