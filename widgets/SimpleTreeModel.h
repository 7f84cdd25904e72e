#ifndef NORVANE_WIDGETS_SIMPLETREEMODEL_H
#define NORVANE_WIDGETS_SIMPLETREEMODEL_H

// The flat row vector of one list. It knows nothing of grouping: it holds the rows in the order
// the list supplied them and announces every change; the tree store follows those signals.

#include "widgets/RowDataBase.h"

#include <sigc++/sigc++.h>

#include <string>
#include <vector>

class SimpleTreeModel : public sigc::trackable {
 public:
  typedef sigc::signal<void, const cH_RowDataBase &> row_signal;
  typedef sigc::signal<void> plain_signal;
  // row, data column, edited text, in/out: or'ed with whether the row took the text
  typedef sigc::signal<void, const cH_RowDataBase &, unsigned, const std::string &, bool &> edit_signal;

  const std::vector<cH_RowDataBase> &get_lines() const { return lines; }

  // please_detach, the new rows, please_attach.
  void replace_lines(const std::vector<cH_RowDataBase> &rows);
  void replace_lines(std::vector<cH_RowDataBase> &&rows);
  // please_detach, no rows, please_attach.
  void remove_all();
  // Appends, then announces the row (already the last element).
  void add_line(const cH_RowDataBase &row);

  row_signal &signal_line_appended() { return line_appended; }
  // A row is about to leave the tree (it stays in the vector): the first half of a cell edit.
  row_signal &signal_line_to_remove() { return line_to_remove; }
  plain_signal &signal_please_detach() { return please_detach; }
  plain_signal &signal_please_attach() { return please_attach; }
  edit_signal &signal_value_edited() { return value_edited; }

 private:
  std::vector<cH_RowDataBase> lines;
  row_signal line_appended;
  row_signal line_to_remove;
  plain_signal please_detach;
  plain_signal please_attach;
  edit_signal value_edited;
};

// The store's hold on its row vector.
class SimpleTreeModel_Proxy {
 public:
  SimpleTreeModel_Proxy() : model(new SimpleTreeModel()), model_is_ours(true) {}
  SimpleTreeModel_Proxy(const SimpleTreeModel_Proxy &) = delete;
  SimpleTreeModel_Proxy &operator=(const SimpleTreeModel_Proxy &) = delete;
  virtual ~SimpleTreeModel_Proxy() {
    if (model_is_ours) delete model;
  }

  SimpleTreeModel &getModel() const { return *model; }

 protected:
  SimpleTreeModel *model;
  bool model_is_ours : 1;
};

#endif
