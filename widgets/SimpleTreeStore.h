#ifndef NORVANE_WIDGETS_SIMPLETREESTORE_H
#define NORVANE_WIDGETS_SIMPLETREESTORE_H

// The grouping tree store as a GTK tree model. A Gtk::TreeIter names a node by the map entry that
// holds it (user_data) and the store's stamp at the time it was made; every structural change
// bumps the stamp, and a stale iterator is answered as a missing row.
//
// Model columns: 0 sum row, 1 deep, 2 childrens_deep, 3 leafdata (the row), 4 background,
// 5 children count, 6 + p the text (or, for ColumnKind 1, boolean) of display position p.
//
// A class derived from the store names its own type first, or it is no tree model:
//   Derived(unsigned n) : Glib::ObjectBase("Derived"), SimpleTreeStore(n) {}

#include "widgets/SimpleTreeGrouping.h"

#include <gdkmm/color.h>
#include <glibmm/object.h>
#include <gtkmm/treedragdest.h>
#include <gtkmm/treedragsource.h>
#include <gtkmm/treemodel.h>
#include <gtkmm/treemodelcolumn.h>
#include <gtkmm/treepath.h>

#include <deque>
#include <string>
#include <vector>

class SimpleTreeStore : public Gtk::TreeModel,
                        public Gtk::TreeDragSource,
                        public Gtk::TreeDragDest,
                        public Glib::Object,
                        public SimpleTreeGrouping {
 public:
  // A node's entry in its parent's children (not the toolkit's iterator).
  typedef SimpleTreeGrouping::iterator iterator;
  typedef Gtk::TreeModel::iterator TreeIter;
  typedef Gtk::TreeModel::Path Path;

  enum { s_row, s_deep, s_childrens_deep, s_leafdata, s_background, s_children_count, s_text_start };
  static const unsigned num_colors = 8;

  struct ModelColumns : public Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Handle<TreeRow>> row;
    Gtk::TreeModelColumn<unsigned> deep;
    Gtk::TreeModelColumn<unsigned> childrens_deep;
    Gtk::TreeModelColumn<unsigned> children_count;
    Gtk::TreeModelColumn<cH_RowDataBase> leafdata;
    Gtk::TreeModelColumn<Gdk::Color> background;
    std::deque<Gtk::TreeModelColumn<Glib::ustring>> cols;
    explicit ModelColumns(unsigned columns);
  };

  static Glib::RefPtr<SimpleTreeStore> create(unsigned columns);
  ~SimpleTreeStore() override;

  const ModelColumns &get_model_columns() const { return model_columns; }
  const std::vector<Gdk::Color> &get_colors() const { return colors; }

  bool iter_valid(const TreeIter &iter) const;
  void iterinit(TreeIter &iter, iterator entry) const;
  void iterinit(GtkTreeIter *iter, iterator entry) const;
  TreeIter iterinit(iterator entry) const;
  // The entry of a valid iterator; a stale one ends the program.
  iterator iterconv(const TreeIter &iter) const;
  void iterclear(TreeIter &iter) const;
  Gtk::TreeModel::Path getPath(iterator entry);
  // The path of the row's leaf; empty when the tree does not hold the row.
  Gtk::TreeModel::Path path_of_row(const cH_RowDataBase &row);
  // The node of an iterator of this store now; null for a cleared or stale one.
  const Node *node_of(const GtkTreeIter *iter) const;
  // A model column's value into an empty value; left empty for a column the store does not have.
  void value_of(const GtkTreeIter *iter, int column, GValue *value) const;

 protected:
  explicit SimpleTreeStore(unsigned columns);

  Gtk::TreeModelFlags get_flags_vfunc() const override;
  int get_n_columns_vfunc() const override;
  GType get_column_type_vfunc(int index) const override;
  bool iter_next_vfunc(const TreeIter &iter, TreeIter &iter_next) const final;
  bool get_iter_vfunc(const Path &path, TreeIter &iter) const override;
  bool iter_children_vfunc(const TreeIter &parent, TreeIter &iter) const final;
  bool iter_parent_vfunc(const TreeIter &child, TreeIter &iter) const override;
  bool iter_nth_child_vfunc(const TreeIter &parent, int n, TreeIter &iter) const override;
  bool iter_nth_root_child_vfunc(int n, TreeIter &iter) const override;
  bool iter_has_child_vfunc(const TreeIter &iter) const final;
  int iter_n_children_vfunc(const TreeIter &iter) const final;
  int iter_n_root_children_vfunc() const override;
  Path get_path_vfunc(const TreeIter &iter) const override;
  void get_value_vfunc(const TreeIter &iter, int column, Glib::ValueBase &value) const final;

  bool row_draggable_vfunc(const Path &path) const override;
  bool drag_data_get_vfunc(const Path &path, Gtk::SelectionData &selection_data) const override;
  bool drag_data_delete_vfunc(const Path &path) override;
  bool drag_data_received_vfunc(const Path &dest, const Gtk::SelectionData &selection_data) override;
  bool row_drop_possible_vfunc(const Path &dest, const Gtk::SelectionData &selection_data) const override;

  void notify_row_inserted(iterator entry) override;
  void notify_row_has_child_toggled(iterator entry) override;
  void notify_row_changed(iterator entry) override;
  void notify_row_deleted(const SimpleTreeGrouping::NodePath &path) override;

 private:
  static Gtk::TreeModel::Path to_tree_path(const SimpleTreeGrouping::NodePath &path);
  struct Direct;
  // Answers the toolkit's hottest questions without the C++ wrappers (see Direct).
  void answer_directly();
  // The toolkit's questions on plain iterators; a null parent or iterator is the top level.
  bool next(const GtkTreeIter *iter, GtkTreeIter *next) const;
  bool first_child(const GtkTreeIter *parent, GtkTreeIter *iter) const;
  bool has_child(const GtkTreeIter *iter) const;
  int count_children(const GtkTreeIter *iter) const;
  // Non-const access for the toolkit's const callbacks: iterators carry mutable map entries.
  SimpleTreeStore *self() const { return const_cast<SimpleTreeStore *>(this); }
  bool nth_child(const SimpleTreeGrouping::Children &children, int n, TreeIter &iter) const;
  std::string cell_text(const Node &node, unsigned position) const;

  ModelColumns model_columns;
  std::vector<Gdk::Color> colors;
};

#endif
