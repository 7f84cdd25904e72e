// The grouping tree view's selection as rows: getters, selecting and revealing rows, and the
// signals that report every change of the selection.

#include "widgets/SimpleTree_Basic.h"

namespace {

typedef std::vector<Gtk::TreeModel::Path> Paths;

// The selection's paths are copied into a vector, so callers can iterate over them and ask their
// size.
Paths selected_paths(const Glib::RefPtr<const Gtk::TreeSelection> &selection) {
  const Gtk::TreeSelection::ListHandle_Path rows = selection->get_selected_rows();
  return Paths(rows.begin(), rows.end());
}

}  // namespace

// The toolkit's single-row getter complains in multiple selection mode and reports nothing there;
// the list of selected rows serves every mode.
bool SimpleTree_Basic::single_selected(Gtk::TreeModel::iterator &row) const {
  const Paths paths = selected_paths(get_selection());
  // Zero selected rows and two or more both count as no single selection.
  if (paths.size() != 1) return false;
  row = store->get_iter(paths.front());
  return bool(row);
}

cH_RowDataBase SimpleTree_Basic::selected_row() const {
  Gtk::TreeModel::iterator row;
  if (!single_selected(row)) throw noRowSelected();
  const SimpleTreeStore::ModelColumns &columns = store->get_model_columns();
  // A nonzero childrens_deep marks a group node. Only a leaf carries the row data asked for here.
  if ((*row)[columns.childrens_deep] != 0u) throw notLeafSelected();
  return (*row)[columns.leafdata];
}

// Goes by the keyboard cursor rather than the selection, so it can report a row while nothing is
// selected. It throws in the same cases as selected_row.
cH_RowDataBase SimpleTree_Basic::cursor_row() {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn *column = nullptr;
  get_cursor(path, column);
  if (path.empty()) throw noRowSelected();
  const Gtk::TreeModel::iterator row = store->get_iter(path);
  if (!row) throw noRowSelected();
  const SimpleTreeStore::ModelColumns &columns = store->get_model_columns();
  if ((*row)[columns.childrens_deep] != 0u) throw notLeafSelected();
  return (*row)[columns.leafdata];
}

Handle<TreeRow> SimpleTree_Basic::selected_node() const {
  Gtk::TreeModel::iterator row;
  if (!single_selected(row)) throw noNodeSelected();
  const SimpleTreeStore::ModelColumns &columns = store->get_model_columns();
  // The opposite test of selected_row: here a leaf is refused, and the node's summary row is
  // returned.
  if ((*row)[columns.childrens_deep] == 0u) throw notNodeSelected();
  return (*row)[columns.row];
}

std::vector<cH_RowDataBase> SimpleTree_Basic::selected_rows(bool with_nodes) const {
  const SimpleTreeStore::ModelColumns &columns = store->get_model_columns();
  std::vector<cH_RowDataBase> rows;
  for (const Gtk::TreeModel::Path &path : selected_paths(get_selection())) {
    const Gtk::TreeModel::iterator row = store->get_iter(path);
    if (!row) continue;
    // With with_nodes false, group rows are skipped. apply_new_order relies on this when it asks
    // for leaves first and falls back to groups.
    if (with_nodes || (*row)[columns.childrens_deep] == 0u) rows.push_back((*row)[columns.leafdata]);
  }
  return rows;
}

int SimpleTree_Basic::selected_leaf_count() const { return int(selected_rows(false).size()); }

void SimpleTree_Basic::on_selection_changed() {
  // Runs first, even when the selection has just become empty, so the export items always follow
  // the count.
  update_export_items();
  const Paths paths = selected_paths(get_selection());
  if (paths.empty()) {
    // An empty selection reports both cleared and no leaf. leaf_selected and node_selected are not
    // emitted.
    selection_cleared.emit();
    no_leaf_selected.emit();
    return;
  }
  const SimpleTreeStore::ModelColumns &columns = store->get_model_columns();
  std::vector<cH_RowDataBase> leaves;
  std::vector<Handle<TreeRow>> nodes;
  for (const Gtk::TreeModel::Path &path : paths) {
    const Gtk::TreeModel::iterator row = store->get_iter(path);
    if (!row) continue;
    if ((*row)[columns.childrens_deep] == 0u) {
      leaves.push_back((*row)[columns.leafdata]);
    } else {
      const Handle<TreeRow> sum = (*row)[columns.row];
      // A node whose summary handle is empty is not reported.
      if (sum) nodes.push_back(sum);
    }
  }
  // All leaves are reported before any node. no_leaf_selected is emitted last, only when every
  // selected row was a node.
  for (const cH_RowDataBase &leaf : leaves) leaf_selected.emit(leaf);
  for (const Handle<TreeRow> &node : nodes) node_selected.emit(node);
  if (leaves.empty()) no_leaf_selected.emit();
}

// The toolkit selects nothing inside a folded group, so the groups above the leaf open first.
void SimpleTree_Basic::select_row(const cH_RowDataBase &row) {
  const Gtk::TreeModel::Path path = store->path_of_row(row);
  if (path.empty()) return;
  expand_to_path(path);
  get_selection()->select(path);
}

void SimpleTree_Basic::select_children(const Gtk::TreeModel::Path &path) {
  const Gtk::TreeModel::iterator row = store->get_iter(path);
  if (!row) return;
  const size_t n = row->children().size();
  if (n == 0) return;
  // Opened before selecting, because the toolkit selects nothing inside a folded group.
  expand_row(path, false);
  Gtk::TreeModel::Path child(path);
  child.push_back(0);
  // next() steps the last index to the next sibling, 0 to n-1. Each child is selected, then its
  // own children recursively, so the whole subtree ends up selected and unfolded.
  for (size_t k = 0; k < n; ++k, child.next()) {
    get_selection()->select(child);
    select_children(child);
  }
}

void SimpleTree_Basic::select_subtrees() {
  // Each path selected on entry is walked. Rows this loop selects are not revisited, because the
  // path list was copied before the loop.
  for (const Gtk::TreeModel::Path &path : selected_paths(get_selection())) select_children(path);
}

void SimpleTree_Basic::reveal_row(const cH_RowDataBase &row, float align) {
  const Gtk::TreeModel::Path path = store->path_of_row(row);
  if (path.empty()) return;
  expand_to_path(path);
  // A negative align scrolls with the toolkit's default placement. 0 to 1 places the row at that
  // fraction of the view.
  if (align < 0.0f)
    scroll_to_row(path);
  else
    scroll_to_row(path, align);
}

void SimpleTree_Basic::reveal_selection() {
  const Paths paths = selected_paths(get_selection());
  if (paths.empty()) return;
  expand_to_path(paths.front());
  // Only the first selected row is opened and centred.
  scroll_to_row(paths.front(), 0.5f);
}
