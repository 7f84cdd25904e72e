// The store's tree-model face, headless: iterators and stamps, paths, model column values, row
// signals, toolkit values of row handles, traces.

#include "widgets/SimpleTreeStore.h"

#include "tree_test_rows.h"

#include "Trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glibmm/init.h>
#include <gtkmm/main.h>

#include <functional>
#include <random>
#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Initialises glib and gtkmm once for all tests before any store object is created.
struct ToolkitEnvironment : testing::Environment {
  void SetUp() override {
    Glib::init();
    Gtk::Main::init_gtkmm_internals();
  }
};
// Registering at static initialisation makes the environment run before the first test.
const auto *const toolkit = testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Opens the protected toolkit entry points for direct calls.
class TestStore : public SimpleTreeStore {
 public:
  static Glib::RefPtr<TestStore> create(unsigned columns) { return Glib::RefPtr<TestStore>(new TestStore(columns)); }
  using SimpleTreeStore::get_iter_vfunc;
  using SimpleTreeStore::get_value_vfunc;
  using SimpleTreeStore::iter_next_vfunc;
  using SimpleTreeStore::iter_nth_child_vfunc;

 protected:
  // The virtual base Glib::ObjectBase is built by the most derived class, so TestStore names its
  // object type here.
  explicit TestStore(unsigned columns) : Glib::ObjectBase("SimpleTreeStore_test"), SimpleTreeStore(columns) {}
};

// The underlying GtkTreeModel, for calling the toolkit's C functions directly.
GtkTreeModel *gtk_model(const Glib::RefPtr<TestStore> &s) { return GTK_TREE_MODEL(s->Glib::Object::gobj()); }

SimpleTreeStore::TreeIter iter_at(const Glib::RefPtr<TestStore> &s, const char *path) {
  return s->get_iter(Gtk::TreePath(path));
}

// A value whose type is still 0 shows that the store did not touch it; that case reads as
// "<untouched>".
std::string text_at(const Glib::RefPtr<TestStore> &s, const SimpleTreeStore::TreeIter &it, int column) {
  Glib::Value<Glib::ustring> v;
  s->get_value_vfunc(it, column, v);
  return G_VALUE_TYPE(v.gobj()) ? std::string(v.get()) : std::string("<untouched>");
}

// Reads every shown position, starting at the first text column.
std::vector<std::string> texts(const Glib::RefPtr<TestStore> &s, const char *path) {
  const auto it = iter_at(s, path);
  std::vector<std::string> out;
  for (unsigned p = 0; p < s->get_shown_columns(); ++p) out.push_back(text_at(s, it, SimpleTreeStore::s_text_start + int(p)));
  return out;
}

struct StoreTest : testing::Test {
  Glib::RefPtr<TestStore> store = TestStore::create(3);
  cH_RowDataBase A = text_row("A", {"x", "y", "z"});
  cH_RowDataBase B = text_row("B", {"x", "y", "w"});
  cH_RowDataBase C = text_row("C", {"x", "v", "z"});
  // D shares no value with the others, so it becomes a top-level leaf of its own.
  cH_RowDataBase D = text_row("D", {"q", "r", "s"});
};

}  // namespace

TEST_F(StoreTest, IsAToolkitTreeModelWithItsColumns) {
  GObject *o = store->Glib::Object::gobj();
  EXPECT_TRUE(GTK_IS_TREE_MODEL(o));
  EXPECT_TRUE(GTK_IS_TREE_DRAG_SOURCE(o));
  EXPECT_TRUE(GTK_IS_TREE_DRAG_DEST(o));
  // Three grouping columns make nine model columns, and column 6 is a string column.
  EXPECT_EQ(store->get_n_columns(), 9);
  EXPECT_EQ(store->get_flags(), Gtk::TreeModelFlags(0));
  EXPECT_EQ(store->get_column_type(SimpleTreeStore::s_leafdata), Glib::Value<cH_RowDataBase>::value_type());
  EXPECT_EQ(store->get_column_type(SimpleTreeStore::s_deep), G_TYPE_UINT);
  EXPECT_EQ(store->get_column_type(6), G_TYPE_STRING);
  EXPECT_EQ(store->get_model_columns().cols.size(), 3u);
}

TEST_F(StoreTest, EmptyStoreHasNoRows) {
  EXPECT_EQ(store->children().size(), 0u);
  GtkTreeIter it;
  EXPECT_FALSE(gtk_tree_model_iter_nth_child(gtk_model(store), &it, nullptr, 0));
  EXPECT_FALSE(iter_at(store, "0"));
}

// An iterator taken before a structural change must be refused by every call afterwards. "remove"
// takes away the D that "append" added.
TEST_F(StoreTest, IteratorsTakenBeforeAStructuralChangeAreRefused) {
  store->getModel().replace_lines({A, B, C});
  const std::pair<const char *, std::function<void()>> changes[] = {
      {"append", [&] { store->getModel().add_line(D); }},
      {"remove", [&] { store->getModel().signal_line_to_remove().emit(D); }},
      {"rebuild", [&] { store->rebuild(); }},
      {"sequence", [&] { store->apply_sequence({1, 0, 2}); }},
      {"ranking", [&] { store->set_ranking_column(2, false); }},
  };
  GtkTreeModel *m = gtk_model(store);
  for (const auto &change : changes) {
    GtkTreeIter old;
    ASSERT_TRUE(gtk_tree_model_get_iter_first(m, &old)) << change.first;
    change.second();
    GtkTreeIter it = old, out;
    EXPECT_FALSE(gtk_tree_model_iter_next(m, &it)) << change.first;
    EXPECT_EQ(it.stamp, 0) << change.first << ": made invalid";
    // Preset nonzero stamps show that a failing call sets them back to 0.
    out.stamp = 5;
    SimpleTreeStore::TreeIter next(store.operator->());
    next.set_stamp(5);
    EXPECT_FALSE(store->iter_next_vfunc(SimpleTreeStore::TreeIter(m, &old), next));
    EXPECT_EQ(next.get_stamp(), 0) << "cleared";
    EXPECT_FALSE(gtk_tree_model_iter_children(m, &out, &old));
    EXPECT_EQ(out.stamp, 0) << change.first << ": made invalid";
    EXPECT_FALSE(gtk_tree_model_iter_has_child(m, &old));
    EXPECT_EQ(gtk_tree_model_iter_n_children(m, &old), 0);
    EXPECT_FALSE(gtk_tree_model_iter_parent(m, &out, &old));
    GtkTreePath *p = gtk_tree_model_get_path(m, &old);
    // A stale iterator gives either no path or an empty one.
    EXPECT_TRUE(!p || gtk_tree_path_get_depth(p) == 0);
    if (p) gtk_tree_path_free(p);
    // The toolkit reads the value whatever the store says: it gets the column's type, empty.
    for (int column : {int(SimpleTreeStore::s_deep), int(SimpleTreeStore::s_leafdata), int(SimpleTreeStore::s_text_start)}) {
      GValue v = G_VALUE_INIT;
      gtk_tree_model_get_value(m, &old, column, &v);
      EXPECT_EQ(G_VALUE_TYPE(&v), gtk_tree_model_get_column_type(m, column)) << change.first << " " << column;
      if (column == SimpleTreeStore::s_deep) {
        EXPECT_EQ(g_value_get_uint(&v), 0u);
      }
      if (column == SimpleTreeStore::s_text_start) {
        EXPECT_EQ(g_value_get_string(&v), nullptr);
      }
      g_value_unset(&v);
    }
  }
}

TEST_F(StoreTest, PathsResolveAndOutOfRangeIndexesGiveNothing) {
  // The rows form q as a leaf and x{v, y{w, z}}, so A's leaf is at 1:1:1.
  store->getModel().replace_lines({A, B, C, D});
  // q(leaf)  x{v, y{w, z}}
  EXPECT_EQ(store->get_path(iter_at(store, "1:1:1")).to_string(), "1:1:1");
  EXPECT_TRUE(store->path_of_row(A) == Gtk::TreePath("1:1:1"));
  // A different row with A's values has no path: rows are found by identity.
  EXPECT_TRUE(store->path_of_row(text_row("E", {"x", "y", "z"})).empty());
  // These are past the top level, past x's children, below the leaf q, past y's children, and the
  // empty path.
  const Gtk::TreePath missing[] = {Gtk::TreePath("2"), Gtk::TreePath("1:2"), Gtk::TreePath("0:0"),
                                   Gtk::TreePath("1:1:2"), Gtk::TreePath()};
  for (const Gtk::TreePath &p : missing) {
    SimpleTreeStore::TreeIter it(store.operator->());
    it.set_stamp(77);
    EXPECT_FALSE(store->get_iter_vfunc(p, it)) << p.to_string();
    EXPECT_EQ(it.get_stamp(), 0) << "cleared";
  }

  const auto x = iter_at(store, "1");
  SimpleTreeStore::TreeIter first(store.operator->());
  // A negative index gives the first child.
  ASSERT_TRUE(store->iter_nth_child_vfunc(x, -3, first));
  EXPECT_EQ(store->get_path(first).to_string(), "1:0");
  // x has two children, so index 2 fails and clears the stamp.
  EXPECT_FALSE(store->iter_nth_child_vfunc(x, 2, first));
  EXPECT_EQ(first.gobj()->stamp, 0);
  // Through the toolkit's own calls: past the last row and below a leaf there is no row.
  GtkTreeModel *m = gtk_model(store);
  GtkTreeIter last, below;
  ASSERT_TRUE(gtk_tree_model_get_iter_from_string(m, &last, "1:1:1"));
  EXPECT_FALSE(gtk_tree_model_iter_next(m, &last));
  EXPECT_EQ(last.stamp, 0);
  ASSERT_TRUE(gtk_tree_model_get_iter_from_string(m, &last, "0"));
  below.stamp = 77;
  EXPECT_FALSE(gtk_tree_model_iter_children(m, &below, &last));
  EXPECT_EQ(below.stamp, 0);

  EXPECT_FALSE(iter_at(store, "1")->parent());
  EXPECT_EQ(store->get_path(iter_at(store, "1:1:0")->parent()).to_string(), "1:1");
  EXPECT_EQ(iter_at(store, "1")->children().size(), 2u);
}

// The levels fold columns: a covers column 0, b covers 1 to 2, and the leaves d and x cover 3 to
// 4; q is a leaf that starts at depth 1.
TEST_F(StoreTest, EachLevelShowsTheColumnsItGroups) {
  auto s = TestStore::create(5);
  s->getModel().replace_lines({text_row("R1", {"a", "b", "c", "d", "e"}), text_row("R2", {"a", "b", "c", "x", "e"}),
                               text_row("R3", {"a", "q", "c", "d", "e"})});
  // a(0,1){ b(1,3){ d(3,0) x(3,0) }  q(1,0) }
  const std::pair<const char *, std::vector<std::string>> cases[] = {
      {"0", {"a", "", "", "", ""}},
      {"0:0", {"", "b", "c", "", ""}},
      {"0:0:0", {"", "", "", "d", "e"}},
      {"0:1", {"", "q", "c", "d", "e"}},
  };
  // A node shows only the positions from its deep up to its childrens_deep, and a leaf shows every
  // position from its deep to the end.
  for (const auto &c : cases) EXPECT_EQ(texts(s, c.first), c.second) << c.first;

  const auto leaf = iter_at(s, "0:0:0");
  EXPECT_EQ(leaf->get_value(s->get_model_columns().deep), 3u);
  EXPECT_EQ(leaf->get_value(s->get_model_columns().childrens_deep), 0u);
  EXPECT_EQ(iter_at(s, "0:0")->get_value(s->get_model_columns().childrens_deep), 3u);
  EXPECT_EQ(iter_at(s, "0")->get_value(s->get_model_columns().children_count), 2u);
  EXPECT_EQ(dynamic_cast<const TextRow &>(*leaf->get_value(s->get_model_columns().leafdata)).name, "R1");
  // Without a sum-row factory, nodes carry no sum row.
  EXPECT_TRUE(leaf->get_value(s->get_model_columns().row).is_null());

  // With only two columns in the sequence, position 2 is blank; position 5 is past the column
  // count, and -1 is out of range, so both leave the value untouched.
  s->apply_sequence({4, 0});
  EXPECT_EQ(text_at(s, iter_at(s, "0"), SimpleTreeStore::s_text_start + 2), "") << "past the shown columns";
  EXPECT_EQ(text_at(s, iter_at(s, "0"), SimpleTreeStore::s_text_start + 5), "<untouched>");
  EXPECT_EQ(text_at(s, iter_at(s, "0"), -1), "<untouched>");
}

// Column kind 1 makes column 2 a boolean column, and the sequence {0, 2, 1} shows it at position
// 1.
TEST_F(StoreTest, BooleanColumnsShowTheRowsTruthEverywhere) {
  struct Props : SimpleTreeModel_Properties {
    unsigned Columns() const override { return 3; }
    Glib::ustring ColumnTitle(unsigned) const override { return ""; }
    int ColumnKind(unsigned c) const override { return c == 2 ? 1 : 0; }
  };
  store->use_properties(new Props, true);
  store->getModel().replace_lines({text_row("A", {"x", "y", "1"}), text_row("B", {"x", "y", "0"})});
  store->apply_sequence({0, 2, 1});
  EXPECT_EQ(store->get_column_type(SimpleTreeStore::s_text_start + 1), G_TYPE_BOOLEAN);
  // x(0,1)[A]{ 0(1,0)[B] 1(1,0)[A] }: the node shows its row's truth, also at a position it does not group.
  const std::pair<const char *, bool> cases[] = {{"0", true}, {"0:0", false}, {"0:1", true}};
  for (const auto &c : cases) {
    Glib::Value<bool> v;
    store->get_value_vfunc(iter_at(store, c.first), SimpleTreeStore::s_text_start + 1, v);
    EXPECT_EQ(v.get(), c.second) << c.first;
  }
}

// A and B share nine columns, so the leaves sit at depth 9 under one top node.
TEST_F(StoreTest, BackgroundFollowsTheDepth) {
  auto s = TestStore::create(10);
  s->getModel().replace_lines({text_row("A", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "a"}),
                               text_row("B", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "b"})});
  const Gdk::Color top = iter_at(s, "0")->get_value(s->get_model_columns().background);
  // The depth 9 colour equals the second of the eight colours in the table checked below.
  const Gdk::Color deep9 = iter_at(s, "0:1")->get_value(s->get_model_columns().background);
  EXPECT_EQ(top.get_red(), 0xFFFF);
  EXPECT_EQ(top.get_blue(), 0xFFFF);
  EXPECT_EQ(deep9.get_red(), 0xFFFF);
  EXPECT_EQ(deep9.get_green(), 0xCFFF);
  EXPECT_EQ(deep9.get_blue(), 0xCFFF);
  const unsigned expected[8][3] = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xCFFF, 0xCFFF}, {0xFFFF, 0xFFFF, 0xCFFF},
                                   {0xCFFF, 0xFFFF, 0xCFFF}, {0xCFFF, 0xFFFF, 0xFFFF}, {0xCFFF, 0xCFFF, 0xFFFF},
                                   {0xFFFF, 0xCFFF, 0xFFFF}, {0xCFFF, 0xCFFF, 0xCFFF}};
  ASSERT_EQ(s->get_colors().size(), 8u);
  for (unsigned i = 0; i < 8; ++i) {
    EXPECT_EQ(s->get_colors()[i].get_red(), expected[i][0]) << i;
    EXPECT_EQ(s->get_colors()[i].get_green(), expected[i][1]) << i;
    EXPECT_EQ(s->get_colors()[i].get_blue(), expected[i][2]) << i;
  }
}

// What a GtkTreeView needs to stay in step, seen through the store's own signals.
TEST_F(StoreTest, RowSignalsOfAppendAndRemoval) {
  store->getModel().replace_lines({A, B});
  std::vector<std::string> log;
  auto record = [&](const char *what, const Gtk::TreePath &p) { log.push_back(std::string(what) + p.to_string()); };
  store->signal_row_inserted().connect([&](const Gtk::TreePath &p, const SimpleTreeStore::TreeIter &it) {
    record("ins ", p);
    EXPECT_TRUE(store->get_path(it) == p) << "the iterator names the inserted row";
  });
  store->signal_row_has_child_toggled().connect(
      [&](const Gtk::TreePath &p, const SimpleTreeStore::TreeIter &) { record("tog ", p); });
  store->signal_row_deleted().connect([&](const Gtk::TreePath &p) { record("del ", p); });
  store->signal_row_changed().connect([&](const Gtk::TreePath &p, const SimpleTreeStore::TreeIter &) { record("chg ", p); });
  int detached = 0;
  store->signal_please_detach().connect([&] { ++detached; });

  // The notifications match the grouping test: the split's old children leave before the new group
  // and its children come in.
  store->getModel().add_line(C);
  EXPECT_THAT(log, ElementsAre("del 0:1", "del 0:0", "ins 0:0", "tog 0:0", "ins 0:0"));
  log.clear();
  // D's key q sorts before x, so D's leaf comes in at 0 and x moves to 1.
  store->getModel().add_line(D);
  EXPECT_THAT(log, ElementsAre("ins 0"));
  log.clear();
  store->getModel().signal_line_to_remove().emit(C);
  // C's leaf is now at 1:0, and removing it deletes only that row.
  EXPECT_THAT(log, ElementsAre("del 1:0"));
  EXPECT_EQ(detached, 0) << "appends and removals change the shown tree in place";
}

// A row handle stored in a toolkit value holds its own reference: each copy adds one, and each
// unset or destruction gives one back.
TEST_F(StoreTest, RowHandlesTravelInToolkitValuesWithTheirOwnReference) {
  const unsigned before = A->refcount();
  {
    Glib::Value<cH_RowDataBase> v;
    v.init(Glib::Value<cH_RowDataBase>::value_type());
    v.set(A);
    EXPECT_EQ(A->refcount(), before + 1);
    GValue copy = G_VALUE_INIT;
    g_value_init(&copy, G_VALUE_TYPE(v.gobj()));
    g_value_copy(v.gobj(), &copy);
    EXPECT_EQ(A->refcount(), before + 2);
    g_value_unset(&copy);
    EXPECT_EQ(A->refcount(), before + 1);
  }
  EXPECT_EQ(A->refcount(), before);
  // An initialised value that was never set holds a null handle.
  Glib::Value<Handle<TreeRow>> empty;
  empty.init(Glib::Value<Handle<TreeRow>>::value_type());
  EXPECT_TRUE(empty.get().is_null());
}

// Views look rows up by path in any order, also from inside the row signals while a change is
// under way; every answer must name the row that the walk by iterators finds at that path.
TEST_F(StoreTest, PathsAndIteratorsAgreeThroughAppendsAndRemovals) {
  // Few wide groups, and a nearly flat list whose rows are mostly top-level leaves.
  for (const unsigned top_values : {3u, 200u}) {
    // With 3 top values rows gather into a few wide groups; with 200 most rows stay top-level
    // leaves.
    auto s = TestStore::create(3);
    // A path lookup must give the same row as the iterator passed along with it, and that
    // iterator's path must equal the path given.
    auto same_row = [&](const Gtk::TreePath &p, const SimpleTreeStore::TreeIter &it) {
      const auto found = s->get_iter(p);
      EXPECT_TRUE(found && found->get_value(s->get_model_columns().leafdata)
                               .same_row(it->get_value(s->get_model_columns().leafdata)))
          << p.to_string();
      EXPECT_TRUE(s->get_path(it) == p) << p.to_string();
    };
    s->signal_row_inserted().connect(same_row);
    s->signal_row_has_child_toggled().connect(same_row);
    // After a deletion, the next sibling has moved up to p, and looking it up must give back p.
    s->signal_row_deleted().connect([&](const Gtk::TreePath &p) {
      const auto next = s->get_iter(p);  // the following sibling, if any, has moved up to p
      if (next) {
        EXPECT_TRUE(s->get_path(next) == p) << p.to_string();
      }
    });
    std::mt19937 rnd(top_values);
    std::vector<cH_RowDataBase> present;
    for (int step = 0; step < 400; ++step) {
      if (present.empty() || rnd() % 3) {
        present.push_back(text_row("r", {std::to_string(rnd() % top_values), std::string(1, char('a' + rnd() % 4)),
                                         std::to_string(rnd() % 40)}));
        s->getModel().add_line(present.back());
      } else {
        const size_t i = rnd() % present.size();
        s->getModel().signal_line_to_remove().emit(present[i]);
        present.erase(present.begin() + long(i));
      }
      std::vector<std::pair<Gtk::TreePath, SimpleTreeStore::TreeIter>> rows;
      s->foreach([&](const Gtk::TreePath &p, const SimpleTreeStore::TreeIter &it) {
        rows.emplace_back(p, it);
        return false;
      });
      // Checking in reverse, and then every seventh row, makes the lookups skip around instead of
      // following the walk's order.
      for (auto r = rows.rbegin(); r != rows.rend(); ++r) same_row(r->first, r->second);
      for (size_t i = 0; i < rows.size(); i += 7) same_row(rows[i].first, rows[i].second);
    }
  }
}

// A rebuild changes the stamp, so converting the old iterator stops the program, with both stamps
// and the iterator's data in the message.
TEST_F(StoreTest, StaleIteratorConversionStopsTheProgram) {
  store->getModel().replace_lines({A});
  const auto it = iter_at(store, "0");
  store->rebuild();
  EXPECT_DEATH(store->iterconv(it), "iterconv: iterator mismatch [0-9]+!=[0-9]+ user_data=0x[0-9a-f]+");
}

// Traces go to a string stream and are turned off again afterwards; the checks only look for
// substrings.
TEST_F(StoreTest, TraceLinesNameTheOperationsAndPaths) {
  store->getModel().replace_lines({A, B, C});
  std::ostringstream trace;
  Trace::out = &trace;
  Trace::enable(SimpleTreeGrouping::trace_channel, true);
  store->get_path(iter_at(store, "0:1:0"));
  GtkTreeIter it;
  gtk_tree_model_iter_nth_child(gtk_model(store), &it, nullptr, 0);
  Trace::enable(SimpleTreeGrouping::trace_channel, false);
  Trace::out = nullptr;
  const std::string t = trace.str();
  EXPECT_THAT(t, HasSubstr("get_iter_vfunc(0:1:0)\n"));
  EXPECT_THAT(t, HasSubstr(" iterinit("));
  EXPECT_THAT(t, HasSubstr("getPath(0:1:0)\n"));
  EXPECT_THAT(t, HasSubstr("iterbyNode("));
  EXPECT_THAT(t, HasSubstr("iter_nth_root_child_vfunc(0)\n"));
}

namespace {

// A sum row that counts the rows below its node.
struct CountRow : TreeRow {
  // The count is given as the value of every column, and each added or removed row moves it by
  // one.
  explicit CountRow(int n) : count(n) {}
  cH_EntryValueBase column_value(unsigned, const void *) const override { return cH_EntryValueBase(count); }
  void add_row(const cH_RowDataBase &) override { ++count; }
  void remove_row(const cH_RowDataBase &) override { --count; }
  int count;
};

struct CountingProps : SimpleTreeModel_Properties {
  unsigned Columns() const override { return 3; }
  Glib::ustring ColumnTitle(unsigned) const override { return ""; }
  // A new sum row starts from the old sum row's count, or from 0 when there is none.
  Handle<TreeRow> CreateSumRow(const Handle<TreeRow> &old) const override {
    return Handle<TreeRow>(new CountRow(old ? static_cast<const CountRow &>(*old).count : 0));
  }
};

// Gives -1 when the node has no sum row.
int count_at(const Glib::RefPtr<TestStore> &s, const char *path) {
  const Handle<TreeRow> sum = iter_at(s, path)->get_value(s->get_model_columns().row);
  return sum ? static_cast<const CountRow &>(*sum).count : -1;
}

}  // namespace

TEST_F(StoreTest, SumRowsFollowTheRowsBelowTheirNode) {
  store->use_properties(new CountingProps, true);
  store->getModel().replace_lines({A, B});
  EXPECT_EQ(count_at(store, "0"), 2);
  // x folds columns 0 to 1 and shows its own keys there; position 2 comes from its sum row.
  EXPECT_THAT(texts(store, "0"), ElementsAre("x", "y", "2")) << "columns past the node's own from its sum row";
  std::vector<std::string> changed;
  store->signal_row_changed().connect(
      [&](const Gtk::TreePath &p, const SimpleTreeStore::TreeIter &) { changed.push_back(p.to_string()); });

  // The new y group takes over x's count of 2 through CreateSumRow, and x goes up to 3.
  store->getModel().add_line(C);  // x splits below its first column; y keeps the old count
  EXPECT_EQ(count_at(store, "0"), 3);
  EXPECT_EQ(count_at(store, "0:1"), 2);
  // Only x is reported as changed on the append.
  EXPECT_THAT(changed, ElementsAre("0"));
  changed.clear();
  store->getModel().signal_line_to_remove().emit(A);
  EXPECT_EQ(count_at(store, "0:1"), 1);
  EXPECT_EQ(count_at(store, "0"), 2);
  // On removal, y is reported first and then its parent x, innermost first.
  EXPECT_THAT(changed, ElementsAre("0:1", "0"));
}
