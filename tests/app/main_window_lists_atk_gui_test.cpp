// The main window's lists read by an accessibility client, as a screen reader reads them: this program
// runs with the toolkit's accessibility module loaded (GTK_MODULES=gail), the window reads the
// simulated wrench, and every cell of every shown list is read through ATK on every page, again after
// the lists are refilled as a user refills them (the cable pulled, another cumulation chosen, a
// fastener deleted). Nothing the toolkit or GLib complains about may show meanwhile.

#include "app/main_window/main_corvan.h"

#include "app/infrastructur_config.h"
#include "devicelink/corvan_session.h"

#include <atk/atk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugged_wrench.h"
#include "test_window.h"
#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

const std::string three_results =
    "[result]\nsequence = 1\nfastener = 1\noffset = 60\ntorque = 50200\nangle = 312\n"
    "[result]\nsequence = 0\nfastener = 0\noffset = 86460\ntorque = 25100\nangle = 905\n"
    "[result]\nsequence = 1\nfastener = 0\noffset = 172860\ntorque = 24600\nangle = 0\n";

// The lists under `widget` that a user sees now.
void shown_lists(Gtk::Widget &widget, std::vector<SimpleTree_Basic *> &lists) {
  if (!widget.is_drawable()) return;
  if (auto *list = dynamic_cast<SimpleTree_Basic *>(&widget)) lists.push_back(list);
  if (auto *container = dynamic_cast<Gtk::Container *>(&widget))
    for (Gtk::Widget *child : container->get_children()) shown_lists(*child, lists);
}

// What a screen reader asks of one cell: its role, name, states, place on the screen and text.
void read_cell(AtkObject *cell) {
  (void)atk_object_get_role(cell);
  (void)atk_object_get_name(cell);
  if (AtkStateSet *states = atk_object_ref_state_set(cell)) g_object_unref(states);
  if (ATK_IS_COMPONENT(cell)) {
    gint x = 0, y = 0, width = 0, height = 0;
    atk_component_get_extents(ATK_COMPONENT(cell), &x, &y, &width, &height, ATK_XY_WINDOW);
  }
  if (ATK_IS_TEXT(cell)) g_free(atk_text_get_text(ATK_TEXT(cell), 0, -1));
  // a cell of several renderers holds one child each
  const int parts = atk_object_get_n_accessible_children(cell);
  for (int i = 0; i < parts; ++i)
    if (AtkObject *part = atk_object_ref_accessible_child(cell, i)) {
      read_cell(part);
      g_object_unref(part);
    }
}

// Reads every header and cell of the list; the number of cells read. A client keeps what it read
// (`kept`, one reference each) and asks it again later.
int read_list(SimpleTree_Basic &list, std::vector<AtkObject *> *kept = nullptr) {
  AtkObject *table = gtk_widget_get_accessible(GTK_WIDGET(list.gobj()));
  EXPECT_TRUE(ATK_IS_TABLE(table)) << "the accessibility module is not loaded";
  if (!ATK_IS_TABLE(table)) return 0;
  for (int c = 0; c < atk_table_get_n_columns(ATK_TABLE(table)); ++c) {
    (void)atk_table_get_column_description(ATK_TABLE(table), c);
    if (AtkObject *header = atk_table_get_column_header(ATK_TABLE(table), c)) read_cell(header);
  }
  const int n = atk_object_get_n_accessible_children(table);
  int cells = 0;
  for (int i = 0; i < n; ++i) {
    AtkObject *cell = atk_object_ref_accessible_child(table, i);
    if (!cell) continue;
    read_cell(cell);
    if (kept)
      kept->push_back(cell);
    else
      g_object_unref(cell);
    ++cells;
  }
  return cells;
}

class ListsReadByAScreenReader : public ::testing::Test, protected WindowWorkDir {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    enter();
    if (HasFatalFailure()) return;
    create_schema();
    const char *source = std::getenv("NORVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(sql(std::string(".read ") + source + "/data/sql/infrastructure_tables.sql"), "");
    current_user_id = -1;
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return r.kind == DialogRequest::question ? int(dialog_yes) : int(dialog_ok);
    });
    // every domain, not only the toolkit's own: the accessibility module logs as well
    old_handler = g_log_set_default_handler(gui::record_complaint, nullptr);
    gui::complaints().clear();
  }
  void TearDown() override {
    forget_kept(false);
    if (window) window->stop_idle();
    window.reset();
    gui::settle();
    wrench.unplug();
    g_log_set_default_handler(old_handler, nullptr);
    set_dialog_answerer({});
    leave();
  }

  // Brings each page forward as a user does and reads every list it shows; the cells read. The cells
  // read the time before are asked again first, as a client asks what it keeps after the lists changed.
  int read_every_page() {
    TestWindow &w = *window;
    forget_kept(true);
    int cells = 0;
    for (int page = 0; page < w.main_notebook->get_n_pages(); ++page) {
      Gtk::Widget &shown = *w.main_notebook->get_nth_page(page);
      if (!shown.get_visible()) continue;
      user::open_page_of(shown);
      gui::settle();
      // the pages of a notebook inside the page too, where it shows its tabs (the Infrastruktur
      // page's setup, configuration and slot monitor)
      std::vector<Gtk::Notebook *> inner;
      find_notebooks(shown, inner);
      std::vector<Gtk::Widget *> inner_pages{&shown};
      for (Gtk::Notebook *notebook : inner)
        for (int p = 0; p < notebook->get_n_pages(); ++p) inner_pages.push_back(notebook->get_nth_page(p));
      for (Gtk::Widget *inner_page : inner_pages) {
        if (inner_page != &shown) {
          if (!inner_page->get_visible() || !inner_page->is_sensitive()) continue;
          user::open_page_of(*inner_page);
          gui::settle();
        }
        std::vector<SimpleTree_Basic *> lists;
        shown_lists(*inner_page, lists);
        for (SimpleTree_Basic *list : lists) cells += read_list(*list, &kept);
      }
    }
    return cells;
  }
  void forget_kept(bool read_again) {
    for (AtkObject *cell : kept) {
      if (read_again) read_cell(cell);
      g_object_unref(cell);
    }
    kept.clear();
  }
  static void find_notebooks(Gtk::Widget &widget, std::vector<Gtk::Notebook *> &found) {
    auto *container = dynamic_cast<Gtk::Container *>(&widget);
    if (!container) return;
    for (Gtk::Widget *child : container->get_children()) {
      auto *notebook = dynamic_cast<Gtk::Notebook *>(child);
      if (notebook && notebook->is_drawable() && notebook->get_show_tabs()) found.push_back(notebook);
      find_notebooks(*child, found);
    }
  }
  // The read has stored the three results and the conversation is idle again.
  bool read_done() {
    const CorvanStateMachine &m = *window->get_machine();
    return gui::wait_until(
        [&] { return sql("select count(*) from joint_data") == "3" && m.connected && !m.transfer_running(); }, 60000);
  }

  PluggedWrench wrench;
  std::unique_ptr<TestWindow> window;
  std::vector<std::string> boxes;
  std::vector<AtkObject *> kept;
  GLogFunc old_handler = nullptr;
};

TEST_F(ListsReadByAScreenReader, EveryCellOfEveryListIsReadWithoutAComplaintAlsoAfterRefills) {
  wrench.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()) + three_results,
              PluggedWrench::options_in(dir));
  window = std::make_unique<TestWindow>(UsageMode::debug);
  TestWindow &w = *window;
  ASSERT_TRUE(w.database_usable());
  w.talk = true;
  w.show();
  ASSERT_TRUE(read_done());
  // The results are left on the wrench: the lists stay as the read filled them. The conversation
  // rests while the lists are read, so that the loop runs dry between the user's steps.
  w.stop_idle();
  EXPECT_GT(read_every_page(), 50);

  // The cable pulled: the fastener and sequence lists are refilled for no wrench.
  user::open_page_of(*w.tree_fasteners);
  w.resume_idle();
  wrench.unplug();
  ASSERT_TRUE(gui::wait_until([&] { return !w.get_machine()->connected; }, 30000));
  w.stop_idle();
  gui::settle();
  EXPECT_GT(read_every_page(), 50);

  // Another cumulation: the results list refilled by date.
  user::open_page_of(*w.tree_results);
  user::click(w.show_filter_button);
  user::choose_item(*w.cumulation_combo, 1);
  user::click(w.hide_filter_button);
  EXPECT_GT(read_list(*w.tree_results), 0);
  EXPECT_GT(read_every_page(), 50);

  // A fastener deleted: both questions answered yes, the list refilled without it.
  user::open_page_of(*w.tree_fasteners);
  const size_t before = w.tree_fasteners->getStore()->getModel().get_lines().size();
  ASSERT_GT(before, 0u);
  user::choose_row(*w.tree_fasteners, w.tree_fasteners->getStore()->getModel().get_lines().front());
  user::click(w.delete_fastener_button);
  gui::settle();
  EXPECT_EQ(w.tree_fasteners->getStore()->getModel().get_lines().size(), before - 1);
  EXPECT_GT(read_every_page(), 50);
  forget_kept(true);
  EXPECT_EQ(gui::complaints(), std::vector<std::string>{});
}

}  // namespace
