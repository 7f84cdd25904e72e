#ifndef NORVANE_WIDGETS_ROWDATABASE_H
#define NORVANE_WIDGETS_ROWDATABASE_H

// One row of a list, as the grouping tree store and its views see it, and the sum row a node may
// carry. Rows are counted objects shared by the row vector, the tree's nodes and the handlers.

#include "Misc/EntryValueBase.h"
#include "Misc/Handles.h"

#include <glibmm/ustring.h>

#include <string>

class RowDataBase : public HandleContent {
 public:
  // The cell of data column `column`; value_data is the list's opaque pointer (ValueData()).
  virtual cH_EntryValueBase column_value(unsigned column, const void *value_data) const = 0;
  // Takes an edited text; true when the row took it and changed. Rows are reached through const
  // handles and change in place.
  virtual bool set_from_text(unsigned column, const void *value_data, const Glib::ustring &text) const;
  // Pango markup shown as the cell's tooltip; empty for none.
  virtual std::string tooltip_markup(unsigned column, const void *value_data) const;
};

// A class of its own (not a typedef) so that the toolkit value type it travels in has a name of
// its own. Two row handles are the same row when they hold the same object: use same_row().
class cH_RowDataBase : public Handle<const RowDataBase> {
 public:
  cH_RowDataBase() {}
  cH_RowDataBase(const RowDataBase *row) : Handle<const RowDataBase>(row) {}
  cH_RowDataBase(const Handle<const RowDataBase> &h) : Handle<const RowDataBase>(h) {}

  const RowDataBase *get() const { return _data; }
  bool same_row(const cH_RowDataBase &other) const { return _data == other._data; }
};

// The sum row of a grouping node. No list of this program makes one; the store only forwards.
class TreeRow : public HandleContent {
 public:
  virtual cH_EntryValueBase column_value(unsigned column, const void *value_data) const = 0;
  virtual void add_row(const cH_RowDataBase &row) = 0;
  virtual void remove_row(const cH_RowDataBase &row) = 0;
};

// Both handle types travel in toolkit values as Glib::Value<cH_RowDataBase> and
// Glib::Value<Handle<TreeRow>>: glibmm registers each as a boxed type on first use; a copied value
// holds one more reference, a freed one releases it, an initialised one holds nothing.

#endif
