// The store behind a real Gtk::TreeView: rows appended into expanded groups and removed while the
// view shows them must never leave the view disagreeing with the model.

#include "widgets/SimpleTreeStore.h"

#include "tree_test_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gui_support.h"
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

using testing::IsEmpty;

namespace {

// Every row the view shows expanded must exist in the model with the view's children count.
void expect_view_matches_model(Gtk::TreeView &view, const Glib::RefPtr<SimpleTreeStore> &store) {
  store->foreach_path([&](const Gtk::TreePath &path) {
    if (view.row_expanded(path)) {
      const auto it = store->get_iter(path);
      EXPECT_TRUE(it && !it->children().empty()) << path.to_string();
    }
    return false;
  });
}

}  // namespace

TEST(StoreInView, SplittingAnExpandedGroupKeepsTheViewInStep) {
  GUI_REQUIRE_DISPLAY();
  gui::complaints().clear();
  Glib::RefPtr<SimpleTreeStore> store = SimpleTreeStore::create(3);
  cH_RowDataBase A = text_row("A", {"x", "y", "z"}), B = text_row("B", {"x", "y", "w"});
  store->getModel().replace_lines({A, B});

  Gtk::Window window;
  Gtk::ScrolledWindow scroll;
  Gtk::TreeView view;
  for (unsigned p = 0; p < 3; ++p) view.append_column("c" + std::to_string(p), store->get_model_columns().cols[p]);
  view.set_model(store);
  scroll.add(view);
  window.add(scroll);
  window.set_default_size(400, 300);
  window.show_all();
  gui::settle();

  ASSERT_TRUE(view.expand_row(Gtk::TreePath("0"), false));
  gui::settle();
  // x shows two leaves; C splits x below its first column while it is expanded.
  store->getModel().add_line(text_row("C", {"x", "v", "z"}));
  gui::settle();
  expect_view_matches_model(view, store);
  view.expand_all();
  gui::settle();
  // The split group and the group below it still unfold: the view knows they have children.
  for (const char *path : {"0", "0:1"}) EXPECT_TRUE(view.row_expanded(Gtk::TreePath(path))) << path;
  // A leaf splits inside the expanded group, then rows leave the shown tree.
  store->getModel().add_line(text_row("D", {"x", "v", "q"}));
  gui::settle();
  store->getModel().signal_line_to_remove().emit(B);
  store->getModel().signal_line_to_remove().emit(A);
  gui::settle();
  view.expand_all();
  gui::settle();
  expect_view_matches_model(view, store);
  EXPECT_EQ(store->children().size(), 1u);
  EXPECT_THAT(gui::complaints(), IsEmpty());
}
