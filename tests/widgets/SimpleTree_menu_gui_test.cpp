// The grouping list's popup menu and header clicks in a real window: the menu's entries, the right
// button, a new column order picked on the headers (selection kept, layout saved in a real
// database), visible columns, options, ranking, the exports and cell edits.

#include "widgets/CheckMenuItemBinding.h"
#include "widgets/SimpleTree.h"
#include "widgets/WinFileReq.h"

#include "Global_Settings.h"
#include "Misc/EntryValueIntString.h"
#include "dbconnect_shared.h"
#include "temp_dir.h"

#include "tree_test_rows.h"
#include "tree_view_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <gtkmm/entry.h>
#include <gtkmm/radiomenuitem.h>
#include <gtkmm/tearoffmenuitem.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using tree_view_test::ShownTree;

namespace {

// --- the menu as a person sees it

std::string label_of(Gtk::Widget *w) {
  // A tear-off item is itself a MenuItem, so it is tested first; otherwise it would be listed by
  // its label like an ordinary entry.
  if (dynamic_cast<Gtk::TearoffMenuItem *>(w)) return "<tear-off>";
  if (auto *item = dynamic_cast<Gtk::MenuItem *>(w)) return item->get_label();
  // Children that are not menu items still get a marker, so a label list keeps one element per
  // child and positions stay comparable.
  return "<not an item>";
}

// One label per child in the menu's own order, so ElementsAre can check a whole menu, tear-off
// marker included, in a single comparison.
std::vector<std::string> labels(Gtk::Menu &menu) {
  std::vector<std::string> out;
  for (Gtk::Widget *w : menu.get_children()) out.push_back(label_of(w));
  return out;
}

// Exact comparison, so labels with spaces or line breaks such as " off " or the two-line option
// must be given exactly; returns nullptr when no child matches, which callers assert on.
Gtk::MenuItem *entry(Gtk::Menu &menu, const std::string &label) {
  for (Gtk::Widget *w : menu.get_children())
    if (label_of(w) == label) return dynamic_cast<Gtk::MenuItem *>(w);
  return nullptr;
}

// Looks the entry up in the view's current top-level menu and hands back its submenu; the label is
// streamed into the failure message so a missing entry is named.
Gtk::Menu &submenu(ShownTree &t, const std::string &label) {
  Gtk::MenuItem *item = entry(*t.view.get_menu(), label);
  EXPECT_TRUE(item && item->get_submenu()) << label;
  return *item->get_submenu();
}

// Activates an entry of the view's current menu, or of one of its submenus, as a click does.
void choose(ShownTree &t, const std::string &label, const std::string &in_submenu = "") {
  // The menu is fetched again on every call because some options replace it with a new one; an
  // empty submenu name means the top-level menu.
  Gtk::Menu &menu = in_submenu.empty() ? *t.view.get_menu() : submenu(t, in_submenu);
  Gtk::MenuItem *item = entry(menu, label);
  // ASSERT_TRUE inside a void helper returns only from this helper, so the calling test continues
  // after reporting the missing entry.
  ASSERT_TRUE(item) << label;
  // activate emits the item's activate signal without the menu ever being shown; settle then lets
  // the work it triggers run before the caller checks anything.
  item->activate();
  gui::settle();
}

// A button of the pointer at (x, y) of the view's bin window. Now, as far as the server is
// concerned: the menu's pointer grab refuses a time the server has not reached yet.
void send_button(Gtk::TreeView &view, GdkEventType type, guint button, int x, int y) {
  // Each event is settled at once so a press is handled before its release or the next check.
  tree_view_test::send_button(view, type, button, x, y, GDK_CURRENT_TIME);
  gui::settle();
}

// --- lists

std::vector<std::string> headers(ShownTree &t) {
  std::vector<std::string> out;
  // View column 0 is not a data column: display position p is view column p + 1, and only the
  // first get_shown_columns() positions are read.
  for (unsigned p = 0; p < t.store().get_shown_columns(); ++p) out.push_back(t.view.get_column(int(p) + 1)->get_title());
  return out;
}

std::vector<unsigned> order(ShownTree &t) {
  // Copies the store's sequence, display position to data column, into a vector that ElementsAre
  // can compare.
  return {t.store().get_sequence().begin(), t.store().get_sequence().end()};
}

// A click on the header of data column `column`, wherever it is shown.
void click_header(ShownTree &t, unsigned column) {
  // The sequence is searched for the data column; with the sequence {C, A, D, B}, column D is
  // found at p = 2 and view column 3 is clicked.
  const auto &seq = t.store().get_sequence();
  for (unsigned p = 0; p < t.store().get_shown_columns(); ++p)
    if (seq[p] == column) {
      t.view.get_column(int(p) + 1)->clicked();
      gui::settle();
      return;
    }
  // Reached when the column is hidden or lies beyond the shown count, so a test that clicks a
  // hidden column fails here.
  ADD_FAILURE() << "column " << column << " is not shown";
}

// Data column indices, matching the order of the titles "A" to "D" given in abcd.
const unsigned A = 0, B = 1, C = 2, D = 3;

// Values are shared so grouping forms groups: r1 and r2 agree on a1 and c1, while r3 differs from
// both in A and C.
std::vector<cH_RowDataBase> abcd_rows() {
  return {text_row("r1", {"a1", "b1", "c1", "d1"}), text_row("r2", {"a1", "b2", "c1", "d2"}),
          text_row("r3", {"a2", "b1", "c2", "d3"})};
}

// Four columns A..D with a few rows.
void abcd(ShownTree &t) {
  t.view.set_column_titles({"A", "B", "C", "D"});
  t.refill(abcd_rows());
}

// The texts of display position p at the top level, in display order.
std::vector<std::string> top_level(ShownTree &t, unsigned p) {
  // Only the top-level rows are read, through model column cols[p], so children of expanded groups
  // never appear in the result.
  std::vector<std::string> out;
  for (const Gtk::TreeRow &row : t.store().children())
    out.push_back(Glib::ustring(row[t.store().get_model_columns().cols[p]]));
  return out;
}

class TreeMenu : public testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    // The list of collected complaints is cleared here and checked empty in TearDown, so any
    // complaint raised during a test fails that test.
    gui::complaints().clear();
  }
  void TearDown() override { EXPECT_THAT(gui::complaints(), IsEmpty()); }
};

TEST_F(TreeMenu, TenEntriesWithTheirSubmenus) {
  ShownTree t(3);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  ASSERT_TRUE(t.view.get_menu());
  // The ten entries appear in this exact order, including the label spelled "Visble columns" that
  // other helpers must match.
  EXPECT_THAT(labels(*t.view.get_menu()),
              ElementsAre("Reset order", "Cancel", "Apply new order", "Visble columns", "Options", "Unfold all",
                          "Fold all", "Export to .XLS", "Export to .CSV", "Ranking"));

  Gtk::Menu &columns = submenu(t, "Visble columns");
  EXPECT_THAT(labels(columns), ElementsAre("<tear-off>", "Serial", "Fastener", "Torque"));
  for (Gtk::Widget *w : columns.get_children())
    if (auto *item = dynamic_cast<Gtk::CheckMenuItem *>(w)) {
      // Every check item of the column submenu is a bvector binding, and each starts active
      // because every column is shown at first.
      EXPECT_TRUE(dynamic_cast<bvector_item_CheckMenuItem *>(item));
      EXPECT_TRUE(item->get_active());
    }

  Gtk::Menu &options = submenu(t, "Options");
  EXPECT_THAT(labels(options), ElementsAre("Fill with standard order\n(instead of current)",
                                           "Unfold selected columns", "Colorize by depth", "Display children count"));
  std::vector<bool> states;
  for (Gtk::Widget *w : options.get_children()) {
    // All four options are bool bindings; their default states are checked below in order:
    // standard order off, unfold selected on, colorize on, children count off.
    EXPECT_TRUE(dynamic_cast<bool_CheckMenuItem *>(w));
    states.push_back(dynamic_cast<Gtk::CheckMenuItem &>(*w).get_active());
  }
  EXPECT_THAT(states, ElementsAre(false, true, true, false));

  Gtk::Menu &ranking = submenu(t, "Ranking");
  EXPECT_THAT(labels(ranking), ElementsAre(" off ", "Serial", "Fastener", "Torque"));
  std::vector<bool> radio;
  // The reference cast throws std::bad_cast if any child is not a radio item; " off " starts
  // active because no ranking column is set.
  for (Gtk::Widget *w : ranking.get_children()) radio.push_back(dynamic_cast<Gtk::RadioMenuItem &>(*w).get_active());
  EXPECT_THAT(radio, ElementsAre(true, false, false, false));
}

TEST_F(TreeMenu, RightClickBelowTheRowsOpensTheMenuAndKeepsTheSelection) {
  ShownTree t(3);
  t.refill({text_row("r1", {"x", "a", "1"}), text_row("r2", {"y", "b", "2"})});
  t.view.get_selection()->select(Gtk::TreePath("1"));
  Gtk::Menu *menu = t.view.get_menu();

  // y = 300 lies below the two rows; a double press of the right button must open nothing, and
  // neither must the left button afterwards.
  send_button(t.view, GDK_2BUTTON_PRESS, 3, 40, 300);
  send_button(t.view, GDK_BUTTON_RELEASE, 3, 40, 300);
  EXPECT_FALSE(menu->get_visible()) << "a double click opens nothing";
  send_button(t.view, GDK_BUTTON_PRESS, 1, 40, 300);
  send_button(t.view, GDK_BUTTON_RELEASE, 1, 40, 300);
  EXPECT_FALSE(menu->get_visible()) << "only the right button";

  // Row 1 is selected again so the check after the right click starts from a known selection,
  // whatever the left click did to it.
  t.view.get_selection()->select(Gtk::TreePath("1"));
  send_button(t.view, GDK_BUTTON_PRESS, 3, 40, 300);
  // Mapping the popup happens later in the main loop, so it is polled for up to 5000 ms.
  EXPECT_TRUE(gui::wait_until([&] { return menu->get_mapped(); }, 5000));
  // The right click must neither clear the selection nor add the empty area below the rows to it.
  EXPECT_EQ(t.view.get_selection()->count_selected_rows(), 1);
  EXPECT_TRUE(t.view.get_selection()->is_selected(Gtk::TreePath("1")));
  menu->popdown();
}

// A list builds its menu on the first right click, not before: that click still opens it.
TEST_F(TreeMenu, TheFirstRightClickOfANewListOpensItsMenu) {
  ShownTree t(3);
  t.refill({text_row("r1", {"x", "a", "1"})});
  send_button(t.view, GDK_BUTTON_PRESS, 3, 40, 300);
  // The menu is fetched only after the press, and the same pointer must come back afterwards, so
  // the click did not build a second menu.
  Gtk::Menu *menu = t.view.get_menu();
  EXPECT_TRUE(gui::wait_until([&] { return menu->get_mapped(); }, 5000));
  EXPECT_EQ(t.view.get_menu(), menu);
  menu->popdown();
}

TEST_F(TreeMenu, ScreenshotOfTheOpenMenuWithItsRankingSubmenu) {
  ShownTree t(3, 520, 300);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  // unfold_depth 1 opens the first level, so the screenshot shows child rows under the two serial
  // groups.
  t.store().unfold_depth = 1;
  t.refill({text_row("r1", {"SN 4711", "M8 flange", "10.1 Nm"}), text_row("r2", {"SN 4711", "M10 bolt", "20.0 Nm"}),
            text_row("r3", {"SN 5150", "M8 flange", "11.0 Nm"})});
  // The menu opens where the pointer is: over the list.
  int ox = 0, oy = 0;
  // The bin window's origin in screen coordinates plus (120, 60) places the real pointer where the
  // synthetic press is sent, so the popup opens over the list.
  t.view.get_bin_window()->get_origin(ox, oy);
  gdk_display_warp_pointer(gdk_display_get_default(), gdk_screen_get_default(), ox + 120, oy + 60);
  gui::settle();
  send_button(t.view, GDK_BUTTON_PRESS, 3, 120, 60);
  Gtk::Menu *menu = t.view.get_menu();
  ASSERT_TRUE(gui::wait_until([&] { return menu->get_mapped(); }, 5000));
  Gtk::Menu &ranking = submenu(t, "Ranking");
  // select_item highlights Ranking as a resting pointer would, which is what opens its submenu;
  // its mapping is then awaited like the main menu's.
  menu->select_item(*entry(*menu, "Ranking"));  // as the pointer resting on it: its submenu opens
  ASSERT_TRUE(gui::wait_until([&] { return ranking.get_mapped(); }, 5000));
  // The menus are windows of their own: the whole screen, which this test has to itself.
  EXPECT_FALSE(gui::screenshot("tree_menu").empty());
  menu->popdown();
}

// --- column order

class TreeOrder : public TreeMenu {};

TEST_F(TreeOrder, PickedHeadersAreNumberedAndTheLatestAppliesThem) {
  ShownTree t(4);
  abcd(t);
  // The first pick is numbered (1) and the second (2); nothing is applied while picks accumulate.
  click_header(t, C);
  click_header(t, B);
  EXPECT_THAT(headers(t), ElementsAre("A", "(2)", "(1)", "D"));
  EXPECT_THAT(t.view.get_clicked_columns(), ElementsAre(C, B));
  EXPECT_THAT(order(t), ElementsAre(A, B, C, D)) << "nothing applied yet";
  // Clicking the latest pick again applies the picks: C, B first, then A, D in their current
  // order, and the depth becomes the number of picks minus one.
  click_header(t, B);
  EXPECT_THAT(order(t), ElementsAre(C, B, A, D));
  EXPECT_EQ(t.store().unfold_depth, 1u);
  EXPECT_THAT(headers(t), ElementsAre("C", "B", "A", "D"));
  EXPECT_THAT(t.view.get_clicked_columns(), IsEmpty());
}

TEST_F(TreeOrder, OrdersAndDepths) {
  // Each case sets a starting sequence and the fill_standard_order option, clicks headers,
  // optionally chooses a menu entry, then expects the order and unfold_depth; every case starts at
  // depth 2.
  struct Case {
    const char *what;
    std::vector<unsigned> before;
    bool standard;
    std::vector<unsigned> clicks;
    const char *menu_entry;
    std::vector<unsigned> after;
    unsigned depth;
  } cases[] = {
      {"the rest in the current order", {D, A, C, B}, false, {B, B}, "", {B, D, A, C}, 0},
      {"the rest ascending", {D, A, C, B}, true, {B, B}, "", {B, A, C, D}, 0},
      {"every column picked applies at once", {A, B, C, D}, false, {D, C, B, A}, "", {D, C, B, A}, 3},
      {"the menu applies the picks", {A, B, C, D}, false, {D, B}, "Apply new order", {D, B, A, C}, 1},
      {"nothing picked keeps the depth", {C, A, D, B}, false, {}, "Apply new order", {C, A, D, B}, 2},
      {"nothing picked, ascending", {C, A, D, B}, true, {}, "Apply new order", {A, B, C, D}, 2},
      {"reset", {C, A, D, B}, false, {D}, "Reset order", {A, B, C, D}, 3},
      {"the menu cancels", {A, B, C, D}, false, {D, B}, "Cancel", {A, B, C, D}, 2},
  };
  // Traced: before {D, A, C, B} and B clicked twice gives B first, then D, A, C in the current
  // order, or A, C, D when the standard order is on; picking all four columns applies on the
  // fourth click with depth 3.
  for (const Case &c : cases) {
    // A fresh list for every case, so no pick or option leaks from one case into the next.
    ShownTree t(4);
    abcd(t);
    t.store().apply_sequence({c.before.begin(), c.before.end()});
    t.store().unfold_depth = 2;
    t.store().fill_standard_order = c.standard;
    // Pending work from apply_sequence runs before the clicks begin.
    gui::settle();
    for (unsigned column : c.clicks) click_header(t, column);
    // An empty menu_entry string means no menu is used; only its first character is tested.
    if (*c.menu_entry) choose(t, c.menu_entry);
    EXPECT_EQ(order(t), c.after) << c.what;
    EXPECT_EQ(t.store().unfold_depth, c.depth) << c.what;
    // Applying, resetting and cancelling all leave no picked columns behind.
    EXPECT_THAT(t.view.get_clicked_columns(), IsEmpty()) << c.what;
  }
}

TEST_F(TreeOrder, AnEarlierPickCancelsAndTheHeadersComeBack) {
  ShownTree t(4);
  abcd(t);
  // D ranked and inverted, so its header carries the arrow; the test checks that the arrow comes
  // back once the picks are cancelled.
  t.store().set_ranking_column(int(D), true);
  gui::settle();
  const std::vector<std::string> shown = headers(t);
  EXPECT_EQ(shown.back(), "D\u21d1");
  click_header(t, A);
  click_header(t, B);
  click_header(t, D);
  EXPECT_THAT(headers(t), ElementsAre("(1)", "(2)", "C", "(3)"));
  // Clicking A, an earlier pick rather than the latest one (D), cancels every pick: the numbers
  // vanish and the order stays unchanged.
  click_header(t, A);
  EXPECT_THAT(t.view.get_clicked_columns(), IsEmpty());
  EXPECT_EQ(headers(t), shown);
  EXPECT_THAT(order(t), ElementsAre(A, B, C, D));
}

TEST_F(TreeOrder, NewColumnsMeanwhileEndThePick) {
  ShownTree t(4);
  abcd(t);
  click_header(t, C);
  click_header(t, B);
  // Hiding D while two picks are pending ends the pick, and the headers show the plain titles of
  // the remaining columns.
  choose(t, "D", "Visble columns");  // hidden while picking
  EXPECT_THAT(t.view.get_clicked_columns(), IsEmpty());
  EXPECT_THAT(headers(t), ElementsAre("A", "B", "C"));
  // A new pick starts afresh; D stays hidden.
  click_header(t, C);
  // A single pick, C, applied at once: C first, then A and B in the current order.
  click_header(t, C);
  EXPECT_THAT(order(t), ElementsAre(C, A, B));
  EXPECT_THAT(headers(t), ElementsAre("C", "A", "B"));

  click_header(t, B);
  // Choosing a ranking entry also ends a pending pick; the newly ranked column A shows the arrow
  // in its header.
  choose(t, "A", "Ranking");
  EXPECT_THAT(t.view.get_clicked_columns(), IsEmpty());
  EXPECT_THAT(headers(t), ElementsAre("C", "A\u21d1", "B"));
}

// Serials SN 1..SN 5, each with fasteners F1..F4 and one row each: torques 10..29 unique.
std::vector<cH_RowDataBase> many_rows() {
  std::vector<cH_RowDataBase> rows;
  int torque = 10;
  // Row index i = (s - 1) * 4 + (f - 1) gets torque 10 + i: index 2 is SN 1, F3, named t12, and
  // index 18 is SN 5, F3, named t28.
  for (int s = 1; s <= 5; ++s)
    for (int f = 1; f <= 4; ++f, ++torque)
      rows.push_back(text_row("t" + std::to_string(torque),
                              {"SN " + std::to_string(s), "F" + std::to_string(f), std::to_string(torque)}));
  return rows;
}

bool in_view(ShownTree &t, const Gtk::TreeModel::Path &path) {
  Gtk::TreeModel::Path start, end;
  // Without a visible range nothing is in view; otherwise the path must lie between start and end
  // inclusive, written with operator< alone.
  if (!t.view.get_visible_range(start, end)) return false;
  return !(path < start) && !(end < path);
}

std::vector<std::string> selected_names(ShownTree &t) {
  std::vector<std::string> out;
  // The names of the selected rows, in the order selected_rows returns them.
  for (const cH_RowDataBase &row : t.view.selected_rows(true)) out.push_back(as_text_row(row).name);
  return out;
}

TEST_F(TreeOrder, SelectedLeavesAreSelectedOpenedToAndTheFirstScrolledTo) {
  ShownTree t(3, 400, 160);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t.refill(many_rows());
  // Leaves are selected through their row data; the group row at path "1" is selected directly in
  // the tree.
  t.view.select_row(t.store().getModel().get_lines()[2]);   // t12: SN 1, F3
  t.view.select_row(t.store().getModel().get_lines()[18]);  // t28: SN 5, F3
  t.view.get_selection()->select(Gtk::TreePath("1"));       // the group SN 2 as well
  gui::settle();
  // Fastener first: every serial's F3 in the third group.
  click_header(t, 1);
  click_header(t, 1);
  // Fastener, data column 1, now comes first, followed by Serial and Torque.
  EXPECT_THAT(order(t), ElementsAre(1u, 0u, 2u));
  // Only the two selected leaves come back after the reorder; the group SN 2 had no selected leaf
  // of its own, so nothing of it remains selected.
  EXPECT_THAT(selected_names(t), ElementsAre("t12", "t28")) << "the group's row only without a leaf";
  const Gtk::TreeModel::Path first = t.store().path_of_row(t.store().getModel().get_lines()[2]);
  // F3 is the third fastener group, and SN 1 sorts first inside it, so t12 lies at "2:0".
  EXPECT_EQ(first.to_string(), "2:0");
  EXPECT_TRUE(t.view.row_expanded(Gtk::TreePath("2")));
  // Scrolling to the first selected leaf takes place later, so the visible range is polled for it.
  EXPECT_TRUE(gui::wait_until([&] { return in_view(t, first); }, 5000));
}

TEST_F(TreeOrder, ASelectedGroupWithoutLeavesKeepsItsRepresentativeRow) {
  ShownTree t(3, 400, 160);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  t.refill(many_rows());
  t.view.get_selection()->select(Gtk::TreePath("4"));  // the group SN 5
  // leafdata of a group row is the row data that represents it; after the reorder that same row
  // must be found and selected.
  const cH_RowDataBase representative = (*t.store().get_iter(Gtk::TreePath("4")))[t.store().get_model_columns().leafdata];
  // Torque first: every row on the top level, SN 5's near the end.
  click_header(t, 2);
  click_header(t, 2);
  // A single pick applied gives depth 0, so every row stands at the top level.
  EXPECT_EQ(t.store().unfold_depth, 0u);
  const Gtk::TreeModel::Path path = t.store().path_of_row(representative);
  ASSERT_FALSE(path.empty());
  EXPECT_THAT(selected_names(t), ElementsAre(as_text_row(representative).name));
  // Torques are two-digit texts 10 to 29, and SN 5 holds 26 to 29, so its row sorts into positions
  // 16 to 19.
  EXPECT_GE(path.front(), 16);
  EXPECT_TRUE(gui::wait_until([&] { return in_view(t, path); }, 5000));
}

TEST_F(TreeOrder, ScreenshotOfTwoNumberedHeaders) {
  ShownTree t(4, 520, 200);
  t.view.set_column_titles({"Serial", "Fastener", "Torque", "Date"});
  t.refill({text_row("r1", {"SN 4711", "M8 flange", "10.1 Nm", "2024-03-08"}),
            text_row("r2", {"SN 4711", "M10 bolt", "20.0 Nm", "2024-03-08"}),
            text_row("r3", {"SN 5150", "M8 flange", "11.0 Nm", "2024-03-09"})});
  click_header(t, 2);
  click_header(t, 0);
  // The pick numbers overwrite the start of each title: "Torque", picked first, shows as "(1)que".
  EXPECT_THAT(headers(t), ElementsAre("(2)ial", "Fastener", "(1)que", "Date"));
  EXPECT_FALSE(gui::screenshot("tree_pick", GTK_WIDGET(t.window.gobj())).empty());
}

// --- the layout in a real database, read back by the sqlite3 program

struct ResultsList : SimpleTreeModel_Properties {
  // Four columns titled A to D; the program and name together form the keys that stored() reads
  // back.
  unsigned Columns() const override { return 4; }
  Glib::ustring ColumnTitle(unsigned c) const override { return std::string(1, char('A' + c)); }
  std::string SettingsProgram() const override { return "corvanteril"; }
  std::string SettingsName() const override { return "results_list"; }
};

class TreeLayoutDatabase : public TreeMenu {
 protected:
  void SetUp() override {
    TreeMenu::SetUp();
    // A fresh database file in a temporary directory holds the table Global_Settings writes to;
    // TearDown undoes these steps in the reverse order.
    db = dir.file("norvane.db");
    dbconnect(ConnParams("", db));
    ASSERT_EQ(sqlite3_exec(db_connection,
                           "create table global_settings (userid integer, program text, name text, wert text)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Global_Settings::use_database(true);
  }
  void TearDown() override {
    Global_Settings::use_database(false);
    dbclose();
    TreeMenu::TearDown();
  }
  // "order|visible" as stored for user 0.
  std::string stored() {
    // Ordering by name places 'results_list:order' before 'results_list:visible', so the two
    // values come out as "order|visible".
    const std::string command = "sqlite3 " + db +
                                " \"select group_concat(wert, '|') from (select wert from global_settings where "
                                "userid=0 and program='corvanteril' and name in ('results_list:order', "
                                "'results_list:visible') order by name)\"";
    // The sqlite3 program is read through a pipe; if popen fails the result is empty, and the
    // single trailing newline it prints is stripped afterwards.
    FILE *p = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (p && std::fgets(buffer, sizeof buffer, p)) out += buffer;
    if (p) pclose(p);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  const TempDir dir;
  std::string db;
};

TEST_F(TreeLayoutDatabase, OrderAndVisibleColumnsAreSaved) {
  ResultsList properties;  // outlives the view
  ShownTree t(4);
  t.store().use_properties(&properties, false);
  t.refill(abcd_rows());
  click_header(t, C);
  click_header(t, B);
  click_header(t, B);
  // The stored layout is written as soon as the picks are applied, without any further step.
  EXPECT_EQ(stored(), "2,1,|0,1,");
  choose(t, "Reset order");
  // After Reset the order value is empty, so the result begins with the separator.
  EXPECT_EQ(stored(), "|0,3,");
  choose(t, "C", "Visble columns");
  EXPECT_THAT(stored(), testing::StartsWith("|4,"));
  EXPECT_THAT(order(t), ElementsAre(A, B, D));
}

// --- visible columns, options, ranking, exports

TEST_F(TreeMenu, VisibleColumnsLeaveAndComeBackInTheirPlace) {
  ShownTree t(4);
  abcd(t);
  // A column hidden without a word still stands in the order until the next change.
  t.store().visible_columns[B] = false;
  choose(t, "D", "Visble columns");
  EXPECT_THAT(order(t), ElementsAre(A, C));
  EXPECT_THAT(headers(t), ElementsAre("A", "C"));
  // The check item of D is now inactive, matching the hidden column.
  EXPECT_FALSE(dynamic_cast<Gtk::CheckMenuItem &>(*entry(submenu(t, "Visble columns"), "D")).get_active());

  ShownTree u(4);
  abcd(u);
  choose(u, "C", "Visble columns");
  click_header(u, D);
  click_header(u, A);
  click_header(u, A);
  ASSERT_THAT(order(u), ElementsAre(D, A, B));
  choose(u, "C", "Visble columns");
  // C, shown again, comes back in front of the order that was applied while it was hidden.
  EXPECT_THAT(order(u), ElementsAre(C, D, A, B));
  EXPECT_THAT(headers(u), ElementsAre("C", "D", "A", "B"));
}

TEST_F(TreeMenu, DisplayOptionsRebuildTheMenuAndOrderOptionsDoNot) {
  ShownTree t(3);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  // Kept as a pointer so later menus can be compared with it.
  Gtk::Menu *before = t.view.get_menu();
  choose(t, "Fill with standard order\n(instead of current)", "Options");
  EXPECT_TRUE(t.store().fill_standard_order);
  // Changing an order option keeps the same menu, while a display option builds a new one.
  EXPECT_EQ(t.view.get_menu(), before);
  choose(t, "Display children count", "Options");
  EXPECT_TRUE(t.store().show_children_count);
  EXPECT_NE(t.view.get_menu(), before);
  // The new menu reads the options as they are now.
  EXPECT_TRUE(dynamic_cast<Gtk::CheckMenuItem &>(*entry(submenu(t, "Options"), "Display children count")).get_active());
  choose(t, "Colorize by depth", "Options");
  // Colorize starts on, so choosing it switches it off.
  EXPECT_FALSE(t.store().colorize);
}

TEST_F(TreeMenu, RankingAfterARebuiltMenuEndsRankedByThePick) {
  ShownTree t(3);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  t.refill({text_row("r1", {"SN 1", "M8", "10.5"}), text_row("r2", {"SN 2", "M10", "30.1"}),
            text_row("r3", {"SN 3", "M12", "20.7"})});
  t.store().set_ranking_column(0, true);
  // The rebuilt menu shows " off " active again although column 0 is ranked; choosing Torque must
  // still rank by Torque.
  choose(t, "Colorize by depth", "Options");  // a new menu: " off " shown active again
  choose(t, "Torque", "Ranking");
  EXPECT_EQ(t.store().get_ranking_column(), 2);
  EXPECT_TRUE(t.store().inverted_columns[2]);
  EXPECT_EQ(headers(t)[2], "Torque\u21d1");
  // Ranked and inverted, the top level runs from the highest torque down to the lowest.
  EXPECT_THAT(top_level(t, 2), ElementsAre("30.1", "20.7", "10.5"));
  EXPECT_TRUE(dynamic_cast<Gtk::RadioMenuItem &>(*entry(submenu(t, "Ranking"), "Torque")).get_active());

  choose(t, " off ", "Ranking");
  EXPECT_EQ(t.store().get_ranking_column(), invisible_column);
}

TEST_F(TreeMenu, OffWhileUnrankedChangesNothing) {
  ShownTree t(3);
  t.refill({text_row("r1", {"x", "a", "1"}), text_row("r2", {"y", "b", "2"})});
  // An unchanged stamp shows that choosing " off " with no ranking column leaves the store
  // untouched.
  const unsigned stamp = t.store().get_stamp();
  choose(t, " off ", "Ranking");
  EXPECT_EQ(t.store().get_stamp(), stamp);
  EXPECT_EQ(t.store().get_ranking_column(), invisible_column);
}

TEST_F(TreeMenu, FoldAndUnfoldAll) {
  ShownTree t(3);
  // All three rows share "x", so there is a single top group "0" whose first child "0:0" is the
  // group "a".
  t.refill({text_row("r1", {"x", "a", "1"}), text_row("r2", {"x", "a", "2"}), text_row("r3", {"x", "b", "3"})});
  choose(t, "Unfold all");
  EXPECT_TRUE(t.view.row_expanded(Gtk::TreePath("0:0")));
  choose(t, "Fold all");
  EXPECT_FALSE(t.view.row_expanded(Gtk::TreePath("0")));
}

TEST_F(TreeMenu, ExportToCsvReachesTheExportCommand) {
  ShownTree t(2);
  t.refill({text_row("r1", {"x", "a"}), text_row("r2", {"y", "b"})});
  std::vector<FileRequest> requests;
  // The runner records each request; it is restored before the assertions, so a failed check
  // leaves no test runner in place.
  const FileRequestRunner previous = set_file_request_runner([&](const FileRequest &r) { requests.push_back(r); });
  t.view.get_selection()->select(Gtk::TreePath("0"));
  choose(t, "Export to .CSV");
  set_file_request_runner(previous);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].extension, "csv");
}

// The menu's XLS entry calls this override, which only counts the calls.
struct CountingExports : SimpleTree {
  CountingExports() : SimpleTree(2) {}
  void export_xls() override { ++xls; }
  int xls = 0;
};

TEST_F(TreeMenu, ExportToXlsCallsTheViewsExport) {
  Gtk::Window window;
  CountingExports view;
  window.add(view);
  window.show_all();
  gui::settle();
  Gtk::MenuItem *item = entry(*view.get_menu(), "Export to .XLS");
  ASSERT_TRUE(item);
  item->activate();
  EXPECT_EQ(view.xls, 1);
}

// --- cell edits

// Rows whose cells take edited texts.
class EditableRow : public TextRow {
 public:
  using TextRow::TextRow;
  bool set_from_text(unsigned column, const void *, const Glib::ustring &text) const override {
    // The edited text replaces the stored value at that column; at() throws for a column beyond
    // the row's values, and returning true accepts the edit.
    values.at(column) = text;
    return true;
  }
};

// The first column editable text; with `flags`, column 1 a check box that can be toggled instead.
struct EditableList : SimpleTreeModel_Properties {
  explicit EditableList(bool flags = false) : flags(flags) {}
  unsigned Columns() const override { return 3; }
  Glib::ustring ColumnTitle(unsigned c) const override { return "col" + std::to_string(c); }
  // Only column 0 is editable, or only column 1 when flags is set.
  bool ColumnEditable(unsigned c) const override { return c == (flags ? 1u : 0u); }
  int ColumnKind(unsigned c) const override { return flags && c == 1 ? 1 : 0; }
  bool flags;
};

// A row whose check box cell holds an integer.
class FlagRow : public TextRow {
 public:
  FlagRow(std::string name, int flag) : TextRow(name, {name, "", "x"}), flag(flag) {}
  cH_EntryValueBase column_value(unsigned c, const void *v) const override {
    // Column 1 yields the integer flag as its value; every other column comes from TextRow's
    // texts.
    return c == 1 ? cH_EntryValueBase(new EntryValueIntString(flag)) : TextRow::column_value(c, v);
  }
  int flag;
};

TEST_F(TreeMenu, AnEditedCellMovesItsRowIntoTheNewGroup) {
  EditableList properties;  // outlives the view
  ShownTree t(3);
  t.store().use_properties(&properties, false);
  t.store().unfold_depth = 1;
  t.refill({cH_RowDataBase(new EditableRow("a", {"SN1", "M8", "10"})),
            cH_RowDataBase(new EditableRow("b", {"SN1", "M10", "11"})),
            cH_RowDataBase(new EditableRow("c", {"SN2", "M8", "12"}))});
  ASSERT_TRUE(t.view.row_expanded(Gtk::TreePath("0")));
  // The user edits SN2's serial in place and presses Enter.
  t.view.set_cursor(Gtk::TreePath("1"), *t.view.get_column(1), true);
  gui::settle();
  Gtk::Entry *editor = nullptr;
  // The editor is found among the view's child widgets; if there are several entries, the last one
  // found is used.
  for (Gtk::Widget *w : t.view.get_children())
    if (auto *e = dynamic_cast<Gtk::Entry *>(w)) editor = e;
  ASSERT_TRUE(editor);
  editor->set_text("SN1");
  editor->activate();
  gui::settle();
  // Editing a group's text moved its row c under SN1; the "c under SN1" message describes the
  // expected layout.
  EXPECT_EQ(dump(t.store().get_root()), "SN1(0,1)[a]{M10(1,0)[b] M8(1,2)[a]{10(2,0)[a] 12(2,0)[c]}}")
      << "c under SN1";
  // The edit also reached the row's data: c, the third line, now holds "SN1" in column 0.
  EXPECT_EQ(as_text_row(t.store().getModel().get_lines()[2]).values[0], "SN1");
}

TEST_F(TreeMenu, ToggledCheckBoxesSendTheTextOfTheOtherState) {
  EditableList properties(true);  // outlives the view
  ShownTree t(3);
  t.store().use_properties(&properties, false);
  t.refill({cH_RowDataBase(new FlagRow("a", 0)), cH_RowDataBase(new FlagRow("b", 1)),
            cH_RowDataBase(new FlagRow("c", -1))});
  std::vector<std::string> sent;
  t.store().getModel().signal_value_edited().connect(
      [&](const cH_RowDataBase &row, unsigned column, const std::string &text, bool &) {
        sent.push_back(as_text_row(row).name + ":" + std::to_string(column) + "=" + text);
      });
  for (const char *path : {"0", "1", "2"}) {
    const Gdk::Rectangle cell = t.cell(path, 1);
    // A click in the middle of each check box cell toggles it as a person would.
    tree_view_test::click(t.view, cell.get_x() + cell.get_width() / 2, cell.get_y() + cell.get_height() / 2);
  }
  // 0 sends "t", while 1 and -1 both send "f": every nonzero flag counts as set.
  EXPECT_THAT(sent, ElementsAre("a:1=t", "b:1=f", "c:1=f"));
  EXPECT_EQ(tree_view_test::all_rows(t.store()).size(), 3u) << "every row back in its place";
}

}  // namespace
