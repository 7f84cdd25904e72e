// How the grouping tree follows appended and removed rows, edits, ranking, a new column sequence
// and visibility changes.

#include "widgets/SimpleTreeGrouping.h"

#include "Misc/program_output.h"

#include "widgets/SimpleTreeTrace.h"

#include "Misc/Check.h"

#include <algorithm>

// Keeps the grouping tree in step with row changes announced by the model and with changes to
// ranking, column order and visibility. Appends and removals are patched into the tree in place
// only while no ranking column is set; otherwise the whole tree is rebuilt. Appends, removals,
// ranking and sequence changes bump the stamp before the tree is touched. Column changes emit
// please_detach before any state changes and spalten_geaendert so the headers are redrawn.
void SimpleTreeGrouping::on_line_appended(const cH_RowDataBase &row) {
  if (tracing())
    sts_trace_line("on_line_appended", row->column_value(0, value_data())->text(),
                   row->column_value(1, value_data())->text());
  bump_stamp();
  // While a ranking column is set the tree is rebuilt rather than patched; insert_line serves only
  // the unranked layout.
  if (sortierspalte != invisible_column) {
    rebuild();
    return;
  }
  insert_line(root, row, 0, 0, true);
}

void SimpleTreeGrouping::on_line_removed(const cH_RowDataBase &row_ref) {
  // The caller's handle may live in the very leaf that is erased below.
  const cH_RowDataBase row(row_ref);
  sts_trace_line("on_line_removed", static_cast<const void *>(row.get()));
  bump_stamp();
  if (sortierspalte != invisible_column) {
    rebuild();
    return;
  }
  // The chain runs upward: chain[0] is the row's leaf entry, each further entry is the parent of
  // the one before, and the last one hangs under root. The fast search is retried unoptimized when
  // it finds nothing.
  std::vector<iterator> chain = find_row(row, true);
  if (chain.empty()) {
    program_line(repeat_stream::error) << "SimpleTreeStore::on_line_removed: trying again unoptimized";
    chain = find_row(row, false);
    if (chain.empty()) {
      program_line(repeat_stream::error) << "line to remove not found";
      return;
    }
  }
  sts_trace_line("depth=", chain.size());
  // The node whose children map holds chain[k]: the next entry up, or root for the topmost one.
  auto parent_of = [&](size_t k) -> Node & { return k + 1 < chain.size() ? chain[k + 1]->second : root; };
  {
    // The path is taken while the entry still exists, and the deletion is announced only after the
    // erase, so the view counts the remaining children.
    const NodePath path = getPath(chain[0]);
    parent_of(0).children.erase(chain[0]);
    notify_row_deleted(path);
  }
  // Each ancestor that showed the removed row as its own leaf data is erased too once it is empty,
  // or else takes over its first remaining child's leaf. Every ancestor that has a sum row
  // subtracts the row and reports a change.
  for (size_t k = 1; k < chain.size(); ++k) {
    const iterator A = chain[k];
    Node &a = A->second;
    check_node(a);
    if (a.leafdata.same_row(row)) {
      if (a.children.empty()) {
        const NodePath path = getPath(A);
        parent_of(k).children.erase(A);
        notify_row_deleted(path);
        continue;
      }
      a.leafdata = a.children.begin()->second.leafdata;
    }
    if (a.sum_row) {
      a.sum_row->remove_row(row);
      notify_row_changed(A);
    }
  }
}

void SimpleTreeGrouping::on_value_edited(const cH_RowDataBase &row, unsigned column, const std::string &text,
                                         bool &changed) {
  // changed is only ever or'ed: once true it stays true, whatever this row answers.
  const bool took = row->set_from_text(column, value_data(), text);
  changed = took || changed;
}

void SimpleTreeGrouping::set_ranking_column(int column, bool invert) {
  // Nothing to do for the same column with the same inversion; for invisible_column the inversion
  // flag is ignored.
  if (column == sortierspalte && (column == invisible_column || inverted_columns.at(unsigned(column)) == invert))
    return;
  // A column that does not exist throws here, before anything has changed.
  if (column != invisible_column) (void)inverted_columns.at(unsigned(column));
  please_detach.emit();
  sortierspalte = column;
  bump_stamp();
  // The inversion is stored per real column only; invisible_column has no slot.
  if (column != invisible_column) inverted_columns.at(unsigned(column)) = invert;
  rebuild();
  // The headers show the ranking arrow.
  spalten_geaendert.emit();
}

void SimpleTreeGrouping::apply_sequence(const sequence_t &seq) {
  const sequence_t copy(seq);  // seq may be our own sequence
  please_detach.emit();
  bump_stamp();
  sequence = copy;
  // shown_columns is the sequence length; the store uses it to bound the text columns it fills.
  shown_columns = unsigned(sequence.size());
  store_settings();
  spalten_geaendert.emit();
  rebuild();
}

void SimpleTreeGrouping::on_visibility_changed(std::vector<bool>::iterator bit) {
  // Visibility flips made while restoring settings are not turned into sequence changes.
  if (restoring) return;
  // A default-constructed iterator names no column: the current sequence is simply reapplied.
  if (bit != std::vector<bool>::iterator()) {
    const size_t position = size_t(bit - visible_columns.begin());
    // Hiding drops every hidden column from the sequence. Showing inserts each missing visible
    // column before the first entry with a larger number: sequence {0,3} with column 2 shown
    // becomes {0,2,3}; a reordered {3,0} becomes {2,3,0}.
    if (!visible_columns.at(position)) {
      sequence.erase(std::remove_if(sequence.begin(), sequence.end(),
                                    [this](unsigned c) { return !visible_columns.at(c); }),
                     sequence.end());
    } else {
      for (unsigned c = 0; c < column_count; ++c) {
        if (!visible_columns.at(c) || std::find(sequence.begin(), sequence.end(), c) != sequence.end()) continue;
        sequence.insert(std::find_if(sequence.begin(), sequence.end(), [c](unsigned s) { return s > c; }), c);
      }
    }
  }
  apply_sequence(sequence);
}

void SimpleTreeGrouping::on_display_option_changed(bool *option) {
  options_changed.emit(option);
  // Display options may affect every column, so all columns are announced as changed.
  emit_column_changed(invisible_column);
}

void SimpleTreeGrouping::set_properties(SimpleTreeModel_Properties &p, bool ours) { replace_properties(p, ours); }
