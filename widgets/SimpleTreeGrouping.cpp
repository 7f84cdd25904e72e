/*
 * Folds the model's row vector into a tree of nodes keyed by the cells of the column sequence,
 * keeps it in step with the model's signals, ranks siblings by one column, and maps nodes to paths
 * for the toolkit face. rebuild clears the root and sends every line through insert_line, which
 * fills a per-row cell cache and calls place_line; place_line walks down, splitting a node with
 * split_node where a new row leaves its shared run, and notify_split reports that. After the
 * build, resort and fix_pointer run in that order. getPath, iterbyNode and find_row rely on every
 * node's parent pointer naming the node that holds it.
 */
#include "widgets/SimpleTreeGrouping.h"

#include "widgets/EntryValueSort.h"
#include "widgets/SimpleTreeTrace.h"

#include "Misc/Check.h"
#include "Misc/repeat_log.h"
#include "zone_offset_days.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

const int SimpleTreeGrouping::trace_channel = Trace::new_channel();
// Tracing for this channel is switched on at static initialisation when the STS_TRACE environment
// variable is set.
static Trace::EnvSwitch sts_trace_switch("STS_TRACE", SimpleTreeGrouping::trace_channel);

bool SimpleTreeGrouping::tracing() { return Trace::enabled(trace_channel); }

// The magic stays with each address, so check_node still passes on both nodes after a swap.
void SimpleTreeGrouping::Node::swap(Node &o) {
  children.swap(o.children);
  std::swap(sum_row, o.sum_row);
  std::swap(leafdata, o.leafdata);
  std::swap(parent, o.parent);
  std::swap(deep, o.deep);
  std::swap(childrens_deep, o.childrens_deep);
}

// The destructor zeroes the magic, so a node or parent reached after it was destroyed fails this
// check.
void SimpleTreeGrouping::check_node(const Node &nd) {
  ADN_CHECK((&nd)->magic==ADN_STSN_MAGIC);
  ADN_CHECK(!(nd.parent) || (nd.parent)->magic==ADN_STSN_MAGIC);
}

// Columns start all visible and uninverted with the default sequence; restore_settings runs last,
// after the handlers are connected, and its restoring flag keeps store_settings from writing back
// what it is reading.
SimpleTreeGrouping::SimpleTreeGrouping(unsigned columns)
    : SimpleTreeModel_Properties_Proxy(columns), shown_columns(columns), column_count(props->Columns()) {
  // The stamp starts from this object's address, truncated to unsigned, and is moved off 0 because
  // a cleared iterator carries 0.
  stamp = unsigned(reinterpret_cast<std::uintptr_t>(this));
  if (!stamp) stamp = 1;
  visible_columns.assign(column_count, true);
  inverted_columns.assign(column_count, false);
  default_sequence();

  model->signal_please_detach().connect([this] { please_detach.emit(); });
  model->signal_please_attach().connect(sigc::mem_fun(*this, &SimpleTreeGrouping::rebuild));
  model->signal_line_appended().connect(sigc::mem_fun(*this, &SimpleTreeGrouping::on_line_appended));
  model->signal_line_to_remove().connect(sigc::mem_fun(*this, &SimpleTreeGrouping::on_line_removed));
  model->signal_value_edited().connect(sigc::mem_fun(*this, &SimpleTreeGrouping::on_value_edited));
  options_changed.connect(sigc::hide(sigc::mem_fun(*this, &SimpleTreeGrouping::store_settings)));
  // Every display option is a bool member, so the untyped address is cast back to bool*.
  display_options_changed.connect([this](void *option) { on_display_option_changed(static_cast<bool *>(option)); });
  visibility_changed.connect(sigc::mem_fun(*this, &SimpleTreeGrouping::on_visibility_changed));
  restore_settings();
}

SimpleTreeGrouping::~SimpleTreeGrouping() {}

void SimpleTreeGrouping::bump_stamp() {
  // 0 is what a cleared iterator carries.
  if (++stamp == 0) stamp = 1;
}

cH_EntryValueBase SimpleTreeGrouping::column_key(const cH_RowDataBase &row, unsigned column) const {
  cH_EntryValueBase v = row->column_value(column, value_data());
  // Wrapping an inverted column's cell in EntryValueInvert reverses the children map's order for
  // that column.
  if (inverted_columns.at(column)) return cH_EntryValueBase(new EntryValueInvert(v));
  return v;
}

cH_EntryValueBase SimpleTreeGrouping::natural_key(const cH_RowDataBase &row, unsigned p) const {
  return column_key(row, sequence[p]);
}

// The cell is made on first use and cached until insert_line clears the cache; outside insert_line
// the cache is empty and at() throws.
const cH_EntryValueBase &SimpleTreeGrouping::row_cell(const cH_RowDataBase &row, unsigned column) {
  cH_EntryValueBase &cell = row_cells.at(column);
  if (!cell) cell = row->column_value(column, value_data());
  return cell;
}

cH_EntryValueBase SimpleTreeGrouping::row_key(const cH_RowDataBase &row, unsigned p) {
  const unsigned column = sequence[p];
  const cH_EntryValueBase &v = row_cell(row, column);
  if (inverted_columns.at(column)) return cH_EntryValueBase(new EntryValueInvert(v));
  return v;
}

void SimpleTreeGrouping::insert_line(Node &parent, const cH_RowDataBase &row, unsigned p, unsigned deep,
                                     bool notify) {
  // Each row starts with a null cell per column, so no cell of the previous row is reused.
  row_cells.assign(column_count, cH_EntryValueBase(static_cast<const EntryValueBase *>(nullptr)));
  place_line(parent, row, p, deep, notify);
  row_cells.clear();
}

// Example with sequence [0,1,2] and a top-level node K with childrens_deep 2 sharing (A,B): row
// (A,C,x) matches K at p 0, then at p 1 cell C differs from B, so K is split at 1 and the row goes
// under K at key C; row (A,B,y) reaches i == 2 and is placed under K from position 2 without a
// split.
void SimpleTreeGrouping::place_line(Node &parent, const cH_RowDataBase &row, unsigned p, unsigned deep,
                                    bool notify) {
  check_node(parent);
  // A position past the sequence places nothing, so an empty sequence drops every row.
  if (p >= sequence.size()) return;
  const cH_EntryValueBase v = row_key(row, p);
  const bool last = p + 1 == sequence.size();
  iterator pos = parent.children.lower_bound(v);
  if (pos != parent.children.end() && *v == *pos->first) {
    if (last) {
      // Rows equal in every shown column become leaves in the order they came.
      pos = parent.children.upper_bound(v);
    } else {
      const iterator K = pos;
      unsigned i = deep;
      for (;;) {
        ++p;
        ++i;
        if (K->second.childrens_deep == i) break;
        // At the last position the split happens without comparing that column, since leaves there
        // are keyed by it anyway.
        if (p + 1 == sequence.size()) {
          split_node(K, deep, i, sequence[p], notify);
          break;
        }
        const unsigned c = sequence[p];
        if (!(*row_cell(row, c) == *K->second.leafdata->column_value(c, value_data()))) {
          split_node(K, deep, i, c, notify);
          break;
        }
      }
      Node &k = K->second;
      // The group's sum takes the row before the descent, so its shown totals include it.
      if (k.sum_row) {
        k.sum_row->add_row(row);
        if (notify) notify_row_changed(K);
      }
      place_line(k, row, p, i, notify);
      return;
    }
  }
  // The hint is the lower bound, or the upper bound for equal last keys, so siblings stay in key
  // order.
  const iterator leaf = parent.children.emplace_hint(pos, v, Node(deep, &parent, row, 0));
  if (notify) notify_row_inserted(leaf);
}

// K's old content (children, sum, row, childrens_deep) moves into a new first child keyed by the
// row's cell in `column`; K keeps its entry and becomes a node over positions deep to at with a
// fresh sum from CreateSumRow.
SimpleTreeGrouping::iterator SimpleTreeGrouping::split_node(iterator K, unsigned deep, unsigned at,
                                                            unsigned column, bool notify) {
  Node &k = K->second;
  check_node(k);
  const size_t old_children = k.children.size();
  Node m(deep, k.parent, k.leafdata, at);
  m.sum_row = props->CreateSumRow(k.sum_row);
  // A former leaf had no sum, so the new sum takes its row here.
  if (old_children == 0 && m.sum_row) m.sum_row->add_row(k.leafdata);
  const iterator C = m.children.emplace(column_key(k.leafdata, column), Node());
  // Swapping moves whole maps: no subtree is copied, and no node changes its address.
  C->second.swap(k);
  k.swap(m);
  Node &c = C->second;
  c.parent = &k;
  c.deep = at;
  // The grandchildren's parent node now lives at C's address, so their pointers are moved to it.
  for (auto &e : c.children) e.second.parent = &c;
  if (notify) notify_split(K, old_children);
  return K;
}

void SimpleTreeGrouping::notify_split(iterator K, size_t old_children) {
  const iterator C = K->second.children.begin();
  ADN_CHECK(C!=K->second.children.end());
  // A former leaf simply gains a child.
  if (old_children == 0) {
    notify_row_has_child_toggled(K);
    notify_row_inserted(C);
    return;
  }
  // K's children moved one level down. A view that shows K expanded must first lose them, or it
  // keeps rows the model no longer has at those paths.
  NodePath path = getPath(K);
  path.push_back(0);
  // Counting down from old_children-1 to 0 keeps the lower paths valid while higher ones are
  // deleted.
  for (size_t j = old_children; j-- > 0;) {
    path.back() = int(j);
    notify_row_deleted(path);
  }
  notify_row_inserted(C);
  notify_row_has_child_toggled(C);
}

void SimpleTreeGrouping::rebuild() {
  // Rows that make time stamps ask the zone once per day, not once per cell.
  ZoneOffsetDays zone;
  please_detach.emit();
  // A new stamp marks every toolkit iterator handed out before the rebuild as stale.
  bump_stamp();
  root.children.clear();
  // No row signals during the build: the view is detached and reattached as a whole.
  for (const cH_RowDataBase &row : model->get_lines()) insert_line(root, row, 0, 0, false);
  if (sortierspalte != invisible_column) {
    const auto it = std::find(sequence.begin(), sequence.end(), unsigned(sortierspalte));
    // The ranking column's index in the sequence bounds which nodes resort descends into.
    resort(root, unsigned(it - sequence.begin()));
    // Every parent pointer in the tree is re-pointed to the node that holds it, covering any that
    // the re-keying left behind.
    fix_pointer(root);
  }
  please_attach.emit();
}

// Each entry's new key pairs the ranking cell (from the group's sum, or the leaf's row) with its
// old key; entries with childrens_deep below limit are ranked in turn.
void SimpleTreeGrouping::resort(Node &node, unsigned limit) {
  StsTraceScope scope("resort", static_cast<const void *>(&node), limit);
  check_node(node);
  const unsigned c = unsigned(sortierspalte);
  const bool reverse = inverted_columns.at(c);
  // Re-keying by extraction keeps every node where it is; the new keys are sorted once, and the
  // entries go back in that order (equal keys in the order they had).
  std::vector<Children::node_type> entries;
  entries.reserve(node.children.size());
  while (!node.children.empty()) {
    Children::node_type nh = node.children.extract(node.children.begin());
    const Node &x = nh.mapped();
    const cH_EntryValueBase s =
        x.sum_row ? x.sum_row->column_value(c, value_data()) : x.leafdata->column_value(c, value_data());
    const cH_EntryValueBase oldkey = nh.key();
    if (reverse)
      nh.key() = cH_EntryValueBase(new EntryValueReverseSort(s, oldkey));
    else
      nh.key() = cH_EntryValueBase(new EntryValueSort(s, oldkey));
    entries.push_back(std::move(nh));
  }
  // stable_sort keeps the old order among equal ranking keys.
  std::stable_sort(entries.begin(), entries.end(), [](const Children::node_type &a, const Children::node_type &b) {
    return KeyLess()(a.key(), b.key());
  });
  for (Children::node_type &nh : entries) {
    const iterator it = node.children.insert(node.children.end(), std::move(nh));
    // Each reinserted entry is re-pointed to the node that holds it.
    it->second.parent = &node;
    if (it->second.childrens_deep < limit) resort(it->second, limit);
  }
}

// The chain is built on the way back up: the leaf's entry first, the top-level entry last. The key
// searches are used only without a ranking column, when keys are the natural cells.
bool SimpleTreeGrouping::find_row_below(Node &n, const cH_RowDataBase &row, bool optimize,
                                        std::vector<iterator> &chain) {
  check_node(n);
  // Below a grouping node the row's cell at childrens_deep picks the range; only the range's first
  // entry is descended into.
  if (optimize && n.childrens_deep != 0 && sortierspalte == invisible_column) {
    const auto range = n.children.equal_range(natural_key(row, n.childrens_deep));
    if (range.first == range.second) {
      sts_trace_line("empty equal_range");
      return false;
    }
    if (range.first->second.leaf()) {
      sts_trace_line("leaves");
      for (iterator it = range.first; it != range.second; ++it)
        if (it->second.leafdata.same_row(row)) {
          chain.push_back(it);
          return true;
        }
      sts_trace_line("not found");
      return false;
    }
    sts_trace_line("nodes");
    if (!find_row_below(range.first->second, row, optimize, chain)) return false;
    chain.push_back(range.first);
    return true;
  }
  if (optimize && &n == &root && sortierspalte == invisible_column && !n.children.empty()) {
    // The top level is searched by key first; the scan below still finds a row whose top-level
    // value changed in place since it was placed.
    const auto range = n.children.equal_range(natural_key(row, 0));
    for (iterator it = range.first; it != range.second; ++it) {
      if (it->second.leaf() ? it->second.leafdata.same_row(row) : find_row_below(it->second, row, optimize, chain)) {
        chain.push_back(it);
        return true;
      }
    }
  }
  // A full scan in display order, used when there is a ranking column, when optimize is off, or
  // when the key search at the root found nothing.
  for (iterator it = n.children.begin(); it != n.children.end(); ++it) {
    if (it->second.leaf()) {
      if (it->second.leafdata.same_row(row)) {
        sts_trace_line("found");
        chain.push_back(it);
        return true;
      }
    } else {
      sts_trace_line("recurse");
      if (find_row_below(it->second, row, optimize, chain)) {
        chain.push_back(it);
        return true;
      }
    }
  }
  return false;
}

std::vector<SimpleTreeGrouping::iterator> SimpleTreeGrouping::find_row(const cH_RowDataBase &row, bool optimize) {
  std::vector<iterator> chain;
  find_row_below(root, row, optimize, chain);
  return chain;
}

// Each visible column not yet in seq is appended once, in column order when standard or
// fill_standard_order is set, else in the current sequence's order.
void SimpleTreeGrouping::complete_sequence(sequence_t &seq, bool standard) const {
  auto take = [&](unsigned c) {
    if (visible_columns.at(c) && std::find(seq.begin(), seq.end(), c) == seq.end()) seq.push_back(c);
  };
  if (fill_standard_order || standard) {
    for (unsigned c = 0; c < column_count; ++c) take(c);
  } else {
    for (unsigned c : sequence) take(c);
  }
}

void SimpleTreeGrouping::default_sequence() {
  sequence.clear();
  for (unsigned c = 0; c < column_count; ++c)
    if (visible_columns.at(c)) sequence.push_back(c);
}

SimpleTreeGrouping::iterator SimpleTreeGrouping::nth_entry(const Children &children, size_t n) const {
  const iterator it = children.nth(n);
  check_node(it->second);
  return it;
}

// Entries are matched by address, not key; without a ranking column the scan starts at the lower
// bound of the node's key at its own depth.
SimpleTreeGrouping::iterator SimpleTreeGrouping::iterbyNode(const Node &node) {
  check_node(node);
  StsTraceScope scope("iterbyNode", static_cast<const void *>(&node));
  Children &siblings = node.parent->children;
  iterator start = siblings.begin();
  if (sortierspalte == invisible_column) start = siblings.lower_bound(natural_key(node.leafdata, node.deep));
  for (iterator it = start; it != siblings.end(); ++it) {
    if (scope.on()) sts_trace_line("i", static_cast<const void *>(&it->second));
    if (&it->second == &node) return it;
  }
  // The key search misses a node whose row changed in place since it was placed, or a column whose
  // cells do not order consistently: look at the entries before the start as well.
  for (iterator it = siblings.begin(); it != start; ++it)
    if (&it->second == &node) return it;
  return siblings.end();
}

// Positions are gathered from the entry up and reversed; example: a leaf at index 2 under a
// top-level node at index 1 gives [2,1], then 1:2.
SimpleTreeGrouping::NodePath SimpleTreeGrouping::getPath(iterator entry) {
  NodePath path;
  path.reserve(column_count);
  iterator cur = entry;
  for (;;) {
    const Node &n = cur->second;
    check_node(n);
    path.push_back(int(position_of(cur)));
    if (n.parent == &root) break;
    cur = iterbyNode(*n.parent);
    // An unfound parent would leave cur at end(), which cannot be dereferenced on the next turn.
    if (cur == n.parent->parent->children.end()) {
      std::ostringstream line;
      line << "SimpleTreeStore::getPath: node " << static_cast<const void *>(n.parent) << " not in its parent";
      abort_with_line(line.str());
    }
  }
  std::reverse(path.begin(), path.end());
  if (tracing()) {
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) text += (i ? ":" : "") + std::to_string(path[i]);
    sts_trace_line("getPath", text);
  }
  return path;
}

void SimpleTreeGrouping::fix_pointer(Node &node) {
  for (auto &e : node.children) {
    check_node(e.second);
    if (e.second.parent != &node) {
      sts_trace_line("fix_pointer", static_cast<const void *>(e.second.parent), static_cast<const void *>(&node));
      e.second.parent = &node;
    }
    fix_pointer(e.second);
  }
}

// The ranking column gets one of two marks chosen by its inversion; any other column gets a mark
// only when inverted.
std::string SimpleTreeGrouping::sort_arrow(int idx) const {
  ADN_CHECK(idx!=invisible_column);
  const bool inverted = inverted_columns.at(unsigned(idx));
  if (idx == sortierspalte) return inverted ? "\u21d1" : "\u21d3";
  return inverted ? "\u2191" : "";
}

std::string SimpleTreeGrouping::header_text(unsigned position) const {
  // at() throws for a position past the sequence.
  const unsigned c = sequence.at(position);
  return std::string(props->ColumnTitle(c)) + sort_arrow(int(c));
}
