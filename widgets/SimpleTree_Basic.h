#ifndef NORVANE_WIDGETS_SIMPLETREE_BASIC_H
#define NORVANE_WIDGETS_SIMPLETREE_BASIC_H

// The grouping list widget: a tree view over a SimpleTreeStore it makes itself. View column 0 is
// a one-pixel column titled "tree" (nodes draw their own expanders, see CellRendererSimpleTree);
// view column 1 + p shows display position p of the store's sequence.
//
// A list owner refills it wholesale as
//   view.on_please_detach(); view.getStore()->getModel().replace_lines(rows); view.on_please_attach();
// and works with rows, never with tree paths: the selection is read and set as rows, and every
// change of it is reported as one leaf_selected per selected leaf, or as no_leaf_selected when no
// leaf is selected (after selection_cleared when nothing is).

#include "widgets/SimpleTreeStore.h"

#include <gtkmm/menu.h>
#include <gtkmm/tooltip.h>
#include <gtkmm/treeview.h>
#include <sigc++/sigc++.h>

#include <deque>
#include <exception>
#include <string>
#include <vector>

class SimpleTreeStore_Proxy {
 public:
  explicit SimpleTreeStore_Proxy(unsigned columns) : store(SimpleTreeStore::create(columns)) {}
  const Glib::RefPtr<SimpleTreeStore> &getStore() const { return store; }

 protected:
  Glib::RefPtr<SimpleTreeStore> store;
};

class SimpleTree_Basic : public Gtk::TreeView, public SimpleTreeStore_Proxy {
 public:
  // What the selection getters throw; catching SelectionError catches them all.
  struct SelectionError : std::exception {
    const char *what() const noexcept override { return "TreeBase::SelectionError"; }
  };
  struct noRowSelected : SelectionError {
    const char *what() const noexcept override { return "TreeBase::noRowSelected"; }
  };
  struct notLeafSelected : SelectionError {
    const char *what() const noexcept override { return "TreeBase::notLeafSelected"; }
  };
  struct noNodeSelected : SelectionError {
    const char *what() const noexcept override { return "TreeBase::noNodeSelected"; }
  };
  struct notNodeSelected : SelectionError {
    const char *what() const noexcept override { return "TreeBase::notNodeSelected"; }
  };
  // Never thrown: two or more selected rows count as none.
  struct multipleRowsSelected : SelectionError {
    const char *what() const noexcept override { return "TreeBase::multipleRowsSelected"; }
  };
  struct multipleNodesSelected : SelectionError {
    const char *what() const noexcept override { return "TreeBase::multipleNodesSelected"; }
  };

  explicit SimpleTree_Basic(unsigned columns);
  ~SimpleTree_Basic() override;

  // --- model and columns
  void on_please_detach();
  // Sets the model and unfolds to the store's unfold depth (when its option says so); while the
  // attach is held, only once it is released.
  void on_please_attach();
  // For a long list on a page not shown yet: setting the model makes the toolkit measure every
  // top-level row, wasted while nobody sees them. Releasing attaches what waited.
  void hold_attach(bool held);
  // Whether the view shows the store now (false while an attach waits).
  bool attached() const { return model_set; }
  void build_columns();
  // Keeps the columns: other titles go onto them and the menu is built anew; their widths fit the
  // rows shown next, except a width the user dragged.
  void set_column_titles(const std::vector<std::string> &titles);
  void on_column_changed();
  // Off also cuts the tooltip handler; repeated calls keep one handler.
  void enable_tooltips(bool on = true);
  void fold_all();
  void unfold_all();

  // Forwarders to the store's Standard properties (std::bad_cast for properties of a list's own).
  void set_standard_titles(const std::vector<std::string> &titles);
  void set_title(unsigned column, const std::string &title);
  void set_alignment(const std::vector<float> &alignment);
  void set_resizable(const std::vector<bool> &resizable);
  void set_resizable(bool resizable);
  void set_value_data(const void *value_data);
  void set_sum_row_factory(SimpleTreeModel_Properties_Proxy::sum_row_factory_t factory);

  // --- selection (works in every selection mode)
  // The one selected row: noRowSelected when none or several are, notLeafSelected for a group.
  cH_RowDataBase selected_row() const;
  cH_RowDataBase cursor_row();
  // The one selected group's sum row: noNodeSelected when none or several, notNodeSelected for a leaf.
  Handle<TreeRow> selected_node() const;
  // In tree order; a selected group gives its representative row only with_nodes.
  std::vector<cH_RowDataBase> selected_rows(bool with_nodes) const;
  // The selected leaves; group rows do not count.
  int selected_leaf_count() const;
  // Opens the groups above the row's leaf and selects it; no scrolling.
  void select_row(const cH_RowDataBase &row);
  // Opens the node and selects everything below it.
  void select_children(const Gtk::TreeModel::Path &path);
  void select_subtrees();
  // align below 0: the least scroll that shows the row; else 0.0 top .. 1.0 bottom.
  void reveal_row(const cH_RowDataBase &row, float align);
  void reveal_selection();

  // --- table export, by the derived SimpleTree
  virtual void export_xls() = 0;
  virtual void export_csv() = 0;

  // --- column order editing (the popup menu's entries; header clicks pick the columns)
  // The picked columns first, the other visible ones after them; depth = picks - 1 when any were
  // picked. The selection is kept, and the layout saved.
  void apply_new_order();
  void cancel_new_order();
  // Every visible column in ascending order, unfolded to all but the last.
  void reset_order();
  const std::deque<unsigned> &get_clicked_columns() const { return clicked_columns; }
  // The popup menu, built on its first use; rebuilt (a new one) whenever the columns change.
  Gtk::Menu *get_menu();

  sigc::signal<void> selection_cleared;
  sigc::signal<void, const cH_RowDataBase &> leaf_selected;
  sigc::signal<void, const Handle<TreeRow> &> node_selected;
  // The selection changed and holds no leaf (nothing, or group rows only): what acts on leaves has
  // none to act on. A group row chosen after a leaf must not leave that leaf's actions on.
  sigc::signal<void> no_leaf_selected;

 protected:
  void setup();
  void unfold_to_depth(const Gtk::TreeModel::Children &children, Gtk::TreeModel::Path &path, unsigned depth);
  void on_selection_changed();

  // The column menu and what it edits.
  void build_menu();
  // The export items are sensitive only while their commands would do something.
  void update_export_items();
  // A menu already built is built anew; none stays none.
  void rebuild_menu();
  void on_title_clicked(unsigned position);
  void on_ranking_activated(int column);
  bool on_button_press(GdkEventButton *event);
  bool on_query_tooltip(int x, int y, bool keyboard_tooltip, const Glib::RefPtr<Gtk::Tooltip> &tooltip);
  void on_cell_edited(const Glib::ustring &path, const Glib::ustring &new_text, unsigned column);
  void on_cell_toggled(const Glib::ustring &path, unsigned column);

  std::deque<unsigned> clicked_columns;
  Gtk::Menu *menu = nullptr;
  // The menu's "Export to .XLS" and "Export to .CSV" items, while the menu exists.
  Gtk::MenuItem *export_items[2] = {nullptr, nullptr};
  sigc::connection tooltip_connection;

 private:
  void set_store_model();
  // The header texts of the shown columns from the store, on the columns there are.
  void retitle_columns();
  bool attach_held = false;
  bool attach_pending = false;
  bool model_set = false;
  // Cut first on destruction: the toolkit reports the selection's end while the view goes.
  sigc::connection selection_connection;
  // The model row of the one selected path; false when none or several are selected.
  bool single_selected(Gtk::TreeModel::iterator &row) const;
  // The row shown at a path (a node's representative row); false when the path names none.
  bool row_at(const Glib::ustring &path, cH_RowDataBase &row) const;
  // A cell edit: the row leaves the tree, takes the text and comes back where its values say.
  void edit_row(const cH_RowDataBase &row, unsigned column, const std::string &text);
};

#endif
