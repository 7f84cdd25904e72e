/*
 * Presents the grouping tree as a toolkit tree model. An iterator carries the store's stamp and
 * the grouping map entry, copied bitwise into its first user-data word; lookups compare the stamp
 * first, so iterators made before a stamp bump no longer resolve. The model has six fixed columns
 * (row, depth, children's depth, leaf data, background, child count) followed by one text column
 * per data column, where the text column at position p shows data column sequence[p]. The hottest
 * questions are answered by C entry points patched into the type's interface table, sharing their
 * code with the C++ overrides. Grouping notifications are turned into paths and iterators for the
 * toolkit's row signals.
 */
#include "widgets/SimpleTreeStore.h"

#include "widgets/SimpleTreeTrace.h"

#include "Misc/Check.h"
#include "Misc/repeat_log.h"
#include "win32_utf8.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// A map entry travels in the iterator's first user-data word.
static_assert(sizeof(SimpleTreeGrouping::iterator) <= sizeof(void *), "map iterator fits in user_data");
static_assert(std::is_trivially_copyable<SimpleTreeGrouping::iterator>::value, "map iterator is plain data");

namespace {

// The GValue must be uninitialised; it takes the type registered for T and a copy of x.
template <class T> void put(GValue *value, const T &x) {
  Glib::Value<T> v;
  v.init(Glib::Value<T>::value_type());
  v.set(x);
  g_value_init(value, G_VALUE_TYPE(v.gobj()));
  g_value_copy(v.gobj(), value);
}

GQuark store_quark() {
  // Created once; the key under which each store instance hangs its own pointer on its GObject.
  static const GQuark quark = g_quark_from_static_string("norvane-simple-tree-store");
  return quark;
}

const void *user_data(const Gtk::TreeModel::iterator &iter) { return iter.gobj()->user_data; }

// A path written as its text only when a trace line is written.
struct PathText {
  // Only a reference: the object must not outlive the path it prints.
  const Gtk::TreeModel::Path &path;
};
std::ostream &operator<<(std::ostream &o, const PathText &p) { return o << p.path.to_string(); }

}  // namespace

SimpleTreeStore::ModelColumns::ModelColumns(unsigned columns) {
  // The order of the add calls fixes each column's index, which the checks match against the s_
  // enumerators; data column i then lands at s_text_start+i.
  add(row);
  add(deep);
  add(childrens_deep);
  add(leafdata);
  add(background);
  add(children_count);
  ADN_CHECK(row.index()==int(s_row));
  ADN_CHECK(deep.index()==int(s_deep));
  ADN_CHECK(childrens_deep.index()==int(s_childrens_deep));
  ADN_CHECK(leafdata.index()==int(s_leafdata));
  ADN_CHECK(background.index()==int(s_background));
  ADN_CHECK(children_count.index()==int(s_children_count));
  for (unsigned i = 0; i < columns; ++i) {
    cols.emplace_back();
    add(cols.back());
    ADN_CHECK(cols.back().index()==int(s_text_start)+int(i));
  }
}

// The interface bases come before Glib::Object: glibmm adds their interfaces to the custom type
// when it creates the class, which must happen before Glib::Object instantiates it.
SimpleTreeStore::SimpleTreeStore(unsigned columns)
    : Glib::ObjectBase("SimpleTreeStore"),
      Gtk::TreeModel(),
      Gtk::TreeDragSource(),
      Gtk::TreeDragDest(),
      Glib::Object(),
      SimpleTreeGrouping(columns),
      model_columns(columns) {
  // Each component is full or slightly reduced, giving white and pale tints; value_of picks one by
  // node depth.
  const gushort L = 0xCFFF, H = 0xFFFF;
  const gushort rgb[num_colors][3] = {{H, H, H}, {H, L, L}, {H, H, L}, {L, H, L},
                                      {L, H, H}, {L, L, H}, {H, L, H}, {L, L, L}};
  for (const auto &c : rgb) {
    Gdk::Color color;
    color.set_rgb(c[0], c[1], c[2]);
    colors.push_back(color);
  }
  ADN_CHECK(colors.size()==num_colors);
  // Runs after the bases are built, once the GObject and its interface table exist.
  answer_directly();
}

SimpleTreeStore::~SimpleTreeStore() {}

Glib::RefPtr<SimpleTreeStore> SimpleTreeStore::create(unsigned columns) {
  return Glib::RefPtr<SimpleTreeStore>(new SimpleTreeStore(columns));
}

// --- the toolkit's hot questions

// Measuring a list asks every cell of every row and walks every row. Through the C++ wrappers each
// question looks up the wrapper twice with dynamic casts and copies the iterators and the value;
// these entry points reach the store through one look-up and answer in place. The C++ overrides
// answer with the same code, for callers that go through them.
struct SimpleTreeStore::Direct {
  static const SimpleTreeStore &of(GtkTreeModel *model) {
    // Reads back the pointer answer_directly attached, with no wrapper look-up or dynamic cast.
    return *static_cast<const SimpleTreeStore *>(g_object_get_qdata(G_OBJECT(model), store_quark()));
  }
  // Without a row to name, the iterator is made invalid, as the toolkit promises its callers.
  static gboolean invalid(GtkTreeIter *iter) {
    std::memset(iter, 0, sizeof *iter);
    return false;
  }
  static gboolean iter_next(GtkTreeModel *model, GtkTreeIter *iter) {
    // next reads the entry out of iter before it overwrites it, so the same iterator can be both
    // argument and result.
    return of(model).next(iter, iter) || invalid(iter);
  }
  static gboolean iter_children(GtkTreeModel *model, GtkTreeIter *iter, GtkTreeIter *parent) {
    return of(model).first_child(parent, iter) || invalid(iter);
  }
  static gboolean iter_has_child(GtkTreeModel *model, GtkTreeIter *iter) { return of(model).has_child(iter); }
  static gint iter_n_children(GtkTreeModel *model, GtkTreeIter *iter) { return of(model).count_children(iter); }
  static void get_value(GtkTreeModel *model, GtkTreeIter *iter, gint column, GValue *value) {
    of(model).value_of(iter, column, value);
  }
};

void SimpleTreeStore::answer_directly() {
  GObject *object = Glib::Object::gobj();
  // Attached per instance, so each instance is found by Direct::of, while the patched table is
  // shared by the type.
  g_object_set_qdata(object, store_quark(), this);
  // The table belongs to the store's type (a derived store names its own): every instance answers
  // alike, and the overrides in this class are final.
  auto *iface = static_cast<GtkTreeModelIface *>(g_type_interface_peek(G_OBJECT_GET_CLASS(object), GTK_TYPE_TREE_MODEL));
  ADN_CHECK(iface!=nullptr);
  iface->iter_next = &Direct::iter_next;
  iface->iter_children = &Direct::iter_children;
  iface->iter_has_child = &Direct::iter_has_child;
  iface->iter_n_children = &Direct::iter_n_children;
  iface->get_value = &Direct::get_value;
}

// --- iterators

bool SimpleTreeStore::iter_valid(const TreeIter &iter) const { return unsigned(iter.gobj()->stamp) == stamp; }

void SimpleTreeStore::iterinit(GtkTreeIter *g, iterator entry) const {
  check_node(entry->second);
  g->stamp = int(stamp);
  // user_data is zeroed before the copy, so bytes the map iterator does not fill stay zero.
  g->user_data = nullptr;
  std::memcpy(&g->user_data, &entry, sizeof entry);
  g->user_data2 = nullptr;
  g->user_data3 = nullptr;
  sts_trace_line("iterinit", g->stamp, g->user_data, g->user_data2, g->user_data3);
}

void SimpleTreeStore::iterinit(TreeIter &iter, iterator entry) const {
  iterinit(const_cast<GtkTreeIter *>(iter.gobj()), entry);
  // Ties the C++ iterator to this model so the wrapper accepts it.
  iter.set_model_gobject(const_cast<GtkTreeModel *>(Gtk::TreeModel::gobj()));
}

const SimpleTreeGrouping::Node *SimpleTreeStore::node_of(const GtkTreeIter *iter) const {
  // A null iterator or one with another stamp names no node; callers treat that as no row.
  if (!iter || unsigned(iter->stamp) != stamp) return nullptr;
  iterator entry;
  std::memcpy(static_cast<void *>(&entry), &iter->user_data, sizeof entry);
  check_node(entry->second);
  return &entry->second;
}

SimpleTreeStore::TreeIter SimpleTreeStore::iterinit(iterator entry) const {
  TreeIter iter(const_cast<Gtk::TreeModel *>(static_cast<const Gtk::TreeModel *>(this)));
  iterinit(iter, entry);
  return iter;
}

SimpleTreeStore::iterator SimpleTreeStore::iterconv(const TreeIter &iter) const {
  // A stale iterator aborts here instead of returning; callers that may receive one test
  // iter_valid first.
  if (!iter_valid(iter)) {
    char line[96];
    std::snprintf(line, sizeof line, "iterconv: iterator mismatch %u!=%u user_data=%p", unsigned(iter.gobj()->stamp),
                  stamp, iter.gobj()->user_data);
    abort_with_line(line);
  }
  iterator entry;
  std::memcpy(static_cast<void *>(&entry), &iter.gobj()->user_data, sizeof entry);
  check_node(entry->second);
  return entry;
}

void SimpleTreeStore::iterclear(TreeIter &iter) const {
  GtkTreeIter *g = const_cast<GtkTreeIter *>(iter.gobj());
  // The whole C struct is zeroed, stamp included.
  std::memset(g, 0, sizeof *g);
  sts_trace_line("iterclear");
}

Gtk::TreeModel::Path SimpleTreeStore::to_tree_path(const NodePath &path) {
  Gtk::TreeModel::Path p;
  for (int i : path) p.push_back(i);
  return p;
}

Gtk::TreeModel::Path SimpleTreeStore::getPath(iterator entry) {
  return to_tree_path(SimpleTreeGrouping::getPath(entry));
}

Gtk::TreeModel::Path SimpleTreeStore::path_of_row(const cH_RowDataBase &row) {
  // Only the fast search is tried here; an empty path means the row was not found.
  const std::vector<iterator> chain = find_row(row, true);
  if (chain.empty()) return Gtk::TreeModel::Path();
  return getPath(chain.front());
}

// --- row signals

void SimpleTreeStore::notify_row_inserted(iterator entry) { row_inserted(getPath(entry), iterinit(entry)); }

void SimpleTreeStore::notify_row_has_child_toggled(iterator entry) {
  row_has_child_toggled(getPath(entry), iterinit(entry));
}

void SimpleTreeStore::notify_row_changed(iterator entry) { row_changed(getPath(entry), iterinit(entry)); }

void SimpleTreeStore::notify_row_deleted(const NodePath &path) { row_deleted(to_tree_path(path)); }

// --- the tree-model interface

Gtk::TreeModelFlags SimpleTreeStore::get_flags_vfunc() const { return Gtk::TreeModelFlags(0); }

// All data columns are counted, not just the shown ones; positions past shown_columns read as
// empty strings.
int SimpleTreeStore::get_n_columns_vfunc() const { return int(column_count) + s_text_start; }

GType SimpleTreeStore::get_column_type_vfunc(int index) const {
  switch (index) {
    case s_row: return Glib::Value<Handle<TreeRow>>::value_type();
    case s_deep:
    case s_childrens_deep:
    case s_children_count: return G_TYPE_UINT;
    case s_leafdata: return Glib::Value<cH_RowDataBase>::value_type();
    case s_background: return Glib::Value<Gdk::Color>::value_type();
    default: break;
  }
  const int p = index - s_text_start;
  // Data columns of kind 1 are booleans, but only at positions within the shown sequence.
  if (p >= 0 && unsigned(p) < shown_columns && props->ColumnKind(sequence[p]) == 1) return G_TYPE_BOOLEAN;
  return G_TYPE_STRING;
}

bool SimpleTreeStore::next(const GtkTreeIter *iter, GtkTreeIter *next) const {
  StsTraceScope scope("iter_next_vfunc", iter->user_data);
  if (!node_of(iter)) return false;
  iterator entry;
  std::memcpy(static_cast<void *>(&entry), &iter->user_data, sizeof entry);
  // The parent's children map holds siblings in display order, so the next map entry is the next
  // row.
  const SimpleTreeGrouping::Children &siblings = entry->second.parent->children;
  if (++entry == siblings.end()) return false;
  iterinit(next, entry);
  sts_trace_line("new iter", next->user_data);
  return true;
}

bool SimpleTreeStore::iter_next_vfunc(const TreeIter &iter, TreeIter &iter_next) const {
  iterclear(iter_next);
  if (!next(iter.gobj(), const_cast<GtkTreeIter *>(iter_next.gobj()))) return false;
  iter_next.set_model_gobject(const_cast<GtkTreeModel *>(Gtk::TreeModel::gobj()));
  return true;
}

bool SimpleTreeStore::first_child(const GtkTreeIter *parent, GtkTreeIter *iter) const {
  StsTraceScope scope("iter_children_vfunc", parent ? parent->user_data : nullptr);
  // A null parent stands for the invisible root, giving the first top-level row.
  const Node *n = parent ? node_of(parent) : &root;
  if (!n || n->children.empty()) return false;
  iterinit(iter, nth_entry(n->children, 0));
  return true;
}

bool SimpleTreeStore::has_child(const GtkTreeIter *iter) const {
  const Node *n = node_of(iter);
  return n && !n->children.empty();
}

int SimpleTreeStore::count_children(const GtkTreeIter *iter) const {
  // A null iterator counts the top-level rows; a stale one counts as none.
  const Node *n = iter ? node_of(iter) : &root;
  return n ? int(n->children.size()) : 0;
}

bool SimpleTreeStore::nth_child(const SimpleTreeGrouping::Children &children, int n, TreeIter &iter) const {
  // A negative index is treated as 0 and yields the first child.
  if (n < 0) n = 0;
  if (size_t(n) >= children.size()) return false;
  iterinit(iter, nth_entry(children, size_t(n)));
  return true;
}

bool SimpleTreeStore::get_iter_vfunc(const Path &path, TreeIter &iter) const {
  StsTraceScope scope("get_iter_vfunc", PathText{path});
  iterclear(iter);
  if (path.empty()) return false;
  const SimpleTreeGrouping::Children *children = &root.children;
  // Each index picks the nth child at its depth: path 1:0 is the first child of the second
  // top-level row; an index out of range at any depth fails.
  for (size_t d = 0; d < path.size(); ++d) {
    const int index = path[d];
    if (index < 0 || size_t(index) >= children->size()) return false;
    const iterator it = nth_entry(*children, size_t(index));
    if (d + 1 == path.size()) {
      iterinit(iter, it);
      return true;
    }
    children = &it->second.children;
  }
  return false;
}

bool SimpleTreeStore::iter_children_vfunc(const TreeIter &parent, TreeIter &iter) const {
  iterclear(iter);
  if (!first_child(parent.gobj(), const_cast<GtkTreeIter *>(iter.gobj()))) return false;
  iter.set_model_gobject(const_cast<GtkTreeModel *>(Gtk::TreeModel::gobj()));
  return true;
}

bool SimpleTreeStore::iter_parent_vfunc(const TreeIter &child, TreeIter &iter) const {
  StsTraceScope scope("iter_parent_vfunc", user_data(child));
  iterclear(iter);
  if (!iter_valid(child)) return false;
  const Node &node = iterconv(child)->second;
  // Top-level rows have no parent row to return.
  if (node.parent == &root) return false;
  // iterbyNode looks the parent up among its own siblings; the end iterator means it was not
  // found.
  const iterator up = self()->iterbyNode(*node.parent);
  if (up == node.parent->parent->children.end()) return false;
  iterinit(iter, up);
  return true;
}

bool SimpleTreeStore::iter_nth_child_vfunc(const TreeIter &parent, int n, TreeIter &iter) const {
  StsTraceScope scope("iter_nth_child_vfunc", user_data(parent), n);
  iterclear(iter);
  if (!iter_valid(parent)) return false;
  return nth_child(iterconv(parent)->second.children, n, iter);
}

bool SimpleTreeStore::iter_nth_root_child_vfunc(int n, TreeIter &iter) const {
  StsTraceScope scope("iter_nth_root_child_vfunc", n);
  iterclear(iter);
  return nth_child(root.children, n, iter);
}

bool SimpleTreeStore::iter_has_child_vfunc(const TreeIter &iter) const { return has_child(iter.gobj()); }

int SimpleTreeStore::iter_n_children_vfunc(const TreeIter &iter) const { return count_children(iter.gobj()); }

int SimpleTreeStore::iter_n_root_children_vfunc() const { return int(root.children.size()); }

Gtk::TreeModel::Path SimpleTreeStore::get_path_vfunc(const TreeIter &iter) const {
  StsTraceScope scope("get_path_vfunc", user_data(iter));
  if (!iter_valid(iter)) return Path();
  return self()->getPath(iterconv(iter));
}

std::string SimpleTreeStore::cell_text(const Node &n, unsigned p) const {
  const unsigned c = sequence[p];
  const unsigned d = n.deep, cd = n.childrens_deep;
  // Columns before the node's own depth stay blank. With a sum row, columns before childrens_deep
  // come from the leaf data and the rest from the sums: depth 1 and children's depth 3 show blank
  // at p=0, leaf data at p=1 and 2, sums from p=3.
  if (p < d) return std::string();
  if (n.sum_row) {
    if (p < cd) return n.leafdata->column_value(c, value_data())->text();
    return n.sum_row->column_value(c, value_data())->text();
  }
  // A leaf shows everything from its own level on; a node only the columns its rows share.
  if (cd == 0 || p < cd) return n.leafdata->column_value(c, value_data())->text();
  return std::string();
}

void SimpleTreeStore::value_of(const GtkTreeIter *iter, int column, GValue *value) const {
  // An out-of-range column leaves the value uninitialised; get_value_vfunc tests for that.
  if (column < 0 || column >= get_n_columns_vfunc()) return;
  const Node *node = node_of(iter);
  if (!node) {
    // The toolkit reads the value whatever happens here: an uninitialised one is garbage to it.
    g_value_init(value, get_column_type_vfunc(column));
    return;
  }
  const Node &n = *node;
  switch (column) {
    case s_row: put(value, n.sum_row); return;
    case s_leafdata: put(value, n.leafdata); return;
    case s_deep:
    case s_childrens_deep:
    case s_children_count:
      g_value_init(value, G_TYPE_UINT);
      g_value_set_uint(value, column == s_deep             ? n.deep
                              : column == s_childrens_deep ? n.childrens_deep
                                                           : unsigned(n.children.size()));
      return;
    case s_background:
      g_value_init(value, GDK_TYPE_COLOR);
      // Rows of the same depth share one background, and the colours repeat once the depth reaches
      // num_colors.
      g_value_set_boxed(value, colors[n.deep % num_colors].gobj());
      return;
    default: break;
  }
  const unsigned p = unsigned(column - s_text_start);
  if (p < shown_columns && props->ColumnKind(sequence[p]) == 1) {
    g_value_init(value, G_TYPE_BOOLEAN);
    // Any nonzero value ticks the check box.
    g_value_set_boolean(value, n.leafdata->column_value(sequence[p], value_data())->int_value() != 0);
    return;
  }
  g_value_init(value, G_TYPE_STRING);
  // Rows other programs of the line wrote may hold text in their own code page, which the toolkit
  // cannot draw: such a byte shows as "?".
  if (p < shown_columns) g_value_set_string(value, valid_utf8(cell_text(n, p)).c_str());
  else g_value_set_static_string(value, "");
}

void SimpleTreeStore::get_value_vfunc(const TreeIter &iter, int column, Glib::ValueBase &value) const {
  // The value is built in a local GValue and copied into the wrapper, which is left untouched when
  // no type was set; the local copy is unset afterwards.
  GValue v = G_VALUE_INIT;
  value_of(iter.gobj(), column, &v);
  if (!G_VALUE_TYPE(&v)) return;
  value.init(&v);
  g_value_unset(&v);
}

// --- drag and drop: rows may be picked up, but nothing is handed over or accepted

bool SimpleTreeStore::row_draggable_vfunc(const Path &) const { return true; }
// Without data to hand over, a drag carries nothing.
bool SimpleTreeStore::drag_data_get_vfunc(const Path &, Gtk::SelectionData &) const { return false; }
bool SimpleTreeStore::drag_data_delete_vfunc(const Path &) { return false; }
bool SimpleTreeStore::drag_data_received_vfunc(const Path &, const Gtk::SelectionData &) { return false; }
bool SimpleTreeStore::row_drop_possible_vfunc(const Path &, const Gtk::SelectionData &) const { return false; }
