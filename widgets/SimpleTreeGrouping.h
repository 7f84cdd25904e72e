#ifndef NORVANE_WIDGETS_SIMPLETREEGROUPING_H
#define NORVANE_WIDGETS_SIMPLETREEGROUPING_H

// The grouping core of the tree store, free of the toolkit: folds the row vector into a tree of
// nodes along a column sequence, keeps it in step with the vector's signals, ranks, and keeps the
// layout (visible columns, sequence, unfold depth, options) in the settings table.
//
// A node shows the run of columns that all its rows share (sequence positions deep ..
// childrens_deep-1) and splits where they first differ; a leaf shows its row from position deep
// on. The toolkit face (SimpleTreeStore) turns the notify_* hooks into row signals.

#include "widgets/SimpleTreeModel.h"
#include "widgets/SimpleTreeModel_Properties.h"
#include "widgets/ranked_multimap.h"

#include <sigc++/sigc++.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#define ADN_STSN_MAGIC 0x729512CBu

class SimpleTreeGrouping : public SimpleTreeModel_Proxy, public SimpleTreeModel_Properties_Proxy {
 public:
  struct Node;
  // Keys are ordered by the cells' own less-than (left key applied to right key).
  struct KeyLess {
    bool operator()(const cH_EntryValueBase &a, const cH_EntryValueBase &b) const { return *a < *b; }
  };
  // Siblings in key order; positions cost the log of their number.
  typedef RankedMultimap<cH_EntryValueBase, Node, KeyLess> Children;
  typedef Children::iterator iterator;
  typedef Children::const_iterator const_iterator;
  typedef std::deque<unsigned> sequence_t;
  // A node's position: indexes among siblings from the top level down.
  typedef std::vector<int> NodePath;

  struct Node {
    std::uint32_t magic = ADN_STSN_MAGIC;
    Children children;
    Handle<TreeRow> sum_row;
    cH_RowDataBase leafdata;
    Node *parent = nullptr;
    unsigned deep = 0;
    unsigned childrens_deep = 0;

    Node() {}
    Node(unsigned deep_, Node *parent_, const cH_RowDataBase &row, unsigned childrens_deep_)
        : leafdata(row), parent(parent_), deep(deep_), childrens_deep(childrens_deep_) {}
    Node(const Node &) = default;
    Node &operator=(const Node &) = default;
    ~Node() { magic = 0; }
    // Swaps everything but the magic.
    void swap(Node &other);
    bool leaf() const { return children.empty(); }
  };

  // The store's trace channel, switched on at start when STS_TRACE is set.
  static const int trace_channel;
  static bool tracing();

  explicit SimpleTreeGrouping(unsigned columns);
  virtual ~SimpleTreeGrouping();

  // --- the tree
  const Node &get_root() const { return root; }
  const sequence_t &get_sequence() const { return sequence; }
  unsigned get_shown_columns() const { return shown_columns; }
  unsigned get_column_count() const { return column_count; }
  // Never 0: a cleared toolkit iterator carries 0.
  unsigned get_stamp() const { return stamp; }
  int get_ranking_column() const { return sortierspalte; }

  void insert_line(Node &parent, const cH_RowDataBase &row, unsigned p, unsigned deep, bool notify);
  iterator split_node(iterator node, unsigned deep, unsigned at, unsigned column, bool notify);
  void rebuild();
  void resort(Node &node, unsigned limit);
  // The chain from the row's leaf up to the top-level node; empty when the row is not found.
  std::vector<iterator> find_row(const cH_RowDataBase &row, bool optimize);
  void complete_sequence(sequence_t &seq, bool standard) const;
  void default_sequence();

  // The entry of the parent's children that holds this very node; the parent's end() when none.
  iterator iterbyNode(const Node &node);
  // The entry at position n (n < size) of a children map.
  iterator nth_entry(const Children &children, size_t n) const;
  // Positions from the top level down; aborts for a node that its parent does not hold.
  NodePath getPath(iterator entry);
  void fix_pointer(Node &node);

  // The column title with its ranking or inversion arrow; position < shown_columns.
  std::string header_text(unsigned position) const;
  std::string sort_arrow(int idx) const;

  // --- updates
  void on_line_appended(const cH_RowDataBase &row);
  void on_line_removed(const cH_RowDataBase &row);
  void on_value_edited(const cH_RowDataBase &row, unsigned column, const std::string &text, bool &changed);
  void set_ranking_column(int column, bool invert);
  void apply_sequence(const sequence_t &seq);
  void on_visibility_changed(std::vector<bool>::iterator bit);
  void on_display_option_changed(bool *option);
  void set_properties(SimpleTreeModel_Properties &p, bool ours);

  // --- construction, options, layout
  void use_properties(SimpleTreeModel_Properties *p, bool owned);
  void store_settings();
  void restore_settings();
  // The two stored texts of the current layout.
  std::string visible_text() const;
  std::string order_text() const;
  // Applies stored texts as restore_settings does after reading them.
  void apply_layout(const std::string &order, const std::string &visible);
  // (":order", ":visible"); both empty for an empty program key.
  static std::pair<std::string, std::string> read_settings(const std::string &program, const std::string &name);
  static void write_settings(const std::string &program, const std::string &name,
                             const std::pair<std::string, std::string> &values);

  // Options (bools the view's menu toggles, announced through the two options signals).
  bool fill_standard_order = false;
  bool unfold_selected = true;
  bool colorize = true;
  bool show_children_count = false;
  unsigned unfold_depth = 0;
  std::vector<bool> visible_columns;
  std::vector<bool> inverted_columns;

  sigc::signal<void> &signal_please_detach() { return please_detach; }
  sigc::signal<void> &signal_please_attach() { return please_attach; }
  sigc::signal<void> &signal_spalten_geaendert() { return spalten_geaendert; }
  // The changed option's address; null: any option.
  sigc::signal<void, void *> &signal_options_changed() { return options_changed; }
  sigc::signal<void, void *> &signal_display_options_changed() { return display_options_changed; }
  // The changed bit of visible_columns; a default-constructed iterator names none.
  sigc::signal<void, std::vector<bool>::iterator> &signal_visibility_changed() { return visibility_changed; }

 protected:
  // The toolkit face turns these into row signals; the tree is already changed when they run.
  virtual void notify_row_inserted(iterator) {}
  virtual void notify_row_has_child_toggled(iterator) {}
  virtual void notify_row_changed(iterator) {}
  virtual void notify_row_deleted(const NodePath &) {}

  const void *value_data() const { return props->ValueData(); }
  // The key of a row at sequence position p: its cell of column sequence[p], inverted when asked.
  cH_EntryValueBase natural_key(const cH_RowDataBase &row, unsigned p) const;
  cH_EntryValueBase column_key(const cH_RowDataBase &row, unsigned column) const;
  void bump_stamp();
  static void check_node(const Node &n);

  sequence_t sequence;
  Node root;
  unsigned shown_columns;
  unsigned column_count;
  bool restoring = false;
  int sortierspalte = invisible_column;
  unsigned stamp;

 private:
  bool find_row_below(Node &node, const cH_RowDataBase &row, bool optimize, std::vector<iterator> &chain);
  // insert_line for the row whose cells row_cells holds: each cell is made once per row, not
  // once per level and comparison.
  void place_line(Node &parent, const cH_RowDataBase &row, unsigned p, unsigned deep, bool notify);
  const cH_EntryValueBase &row_cell(const cH_RowDataBase &row, unsigned column);
  cH_EntryValueBase row_key(const cH_RowDataBase &row, unsigned p);
  // The cells of the row being placed by column (null: not made yet).
  std::vector<cH_EntryValueBase> row_cells;
  // Row signals for a split node K whose old content moved into its first child.
  void notify_split(iterator K, size_t old_children);
  // The entry's index among its siblings.
  size_t position_of(iterator entry) const { return entry->second.parent->children.position(entry); }

  sigc::signal<void> please_detach;
  sigc::signal<void> please_attach;
  sigc::signal<void> spalten_geaendert;
  sigc::signal<void, void *> options_changed;
  sigc::signal<void, void *> display_options_changed;
  sigc::signal<void, std::vector<bool>::iterator> visibility_changed;
};

#endif
