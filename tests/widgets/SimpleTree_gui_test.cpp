// The grouping list widget in a real window: attaching and unfolding to the saved depth, the
// columns and renderers it builds from the store's options, tooltips, the expander cells' clicks
// and pictures.

#include "widgets/CellRendererSimpleTree.h"
#include "widgets/SimpleTree.h"

#include "tree_test_rows.h"
#include "tree_view_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using tree_view_test::Rgb;
using tree_view_test::ShownTree;

namespace {

// x(1){ a(2){p q} b }  y(2){ t(3){1 2} u }  z(3){1 2}: nodes whose children differ at 1, 2 and 3.
std::vector<cH_RowDataBase> depth_rows() {
  return {text_row("xap1", {"x", "a", "p", "1"}), text_row("xaq2", {"x", "a", "q", "2"}),
          text_row("xbp3", {"x", "b", "p", "3"}), text_row("yst1", {"y", "s", "t", "1"}),
          text_row("yst2", {"y", "s", "t", "2"}), text_row("ysu3", {"y", "s", "u", "3"}),
          text_row("zst1", {"z", "s", "t", "1"}), text_row("zst2", {"z", "s", "t", "2"})};
}

// Three levels: SN1 with three children (two groups and a leaf), SN2 one group.
std::vector<cH_RowDataBase> results_rows() {
  return {text_row("r1", {"SN 4711", "M8 flange", "10.1 Nm"}), text_row("r2", {"SN 4711", "M8 flange", "10.4 Nm"}),
          text_row("r3", {"SN 4711", "M10 bolt", "20.0 Nm"}), text_row("r4", {"SN 4711", "M10 bolt", "20.5 Nm"}),
          text_row("r5", {"SN 4711", "M12 nut", "30.2 Nm"}), text_row("r6", {"SN 5150", "M8 flange", "11.0 Nm"}),
          text_row("r7", {"SN 5150", "M8 flange", "11.3 Nm"})};
}

std::map<std::string, bool> expansion(ShownTree &t) {
  std::map<std::string, bool> open;
  for (const auto &row : tree_view_test::all_rows(t.store()))
    open[row.first] = t.view.row_expanded(Gtk::TreePath(row.first));
  return open;
}

class SimpleTreeView : public testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    gui::complaints().clear();
  }
  void TearDown() override { EXPECT_THAT(gui::complaints(), IsEmpty()); }
};

TEST_F(SimpleTreeView, NoModelUntilTheFirstAttach) {
  ShownTree t(3);
  EXPECT_FALSE(t.view.get_model());
  EXPECT_EQ(t.view.get_columns().size(), 4u);
  EXPECT_EQ(t.view.get_column(0)->get_title(), "tree");
  EXPECT_EQ(t.view.get_column(0)->get_fixed_width(), 1);
  t.refill(results_rows());
  EXPECT_TRUE(t.view.get_model());
}

TEST_F(SimpleTreeView, UnfoldsExactlyTheNodesWithinTheDepth) {
  // From depth 3 on (the last but one of four columns) every group opens.
  for (unsigned depth : {0u, 1u, 2u, 3u, 4u}) {
    ShownTree t(4);
    t.store().unfold_depth = depth;
    testing::internal::CaptureStderr();
    // The owner's attach follows the store's: the rows it finds open print nothing.
    t.refill(depth_rows());
    t.view.on_please_attach();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << depth;
    const auto rows = tree_view_test::all_rows(t.store());
    ASSERT_EQ(rows.size(), 13u);
    unsigned open = 0;
    for (const auto &row : rows) {
      const bool want = row.second != 0 && row.second <= depth;
      EXPECT_EQ(t.view.row_expanded(Gtk::TreePath(row.first)), want) << "depth " << depth << " row " << row.first;
      open += want;
    }
    const unsigned expected_open[] = {0, 1, 3, 5, 5};
    EXPECT_EQ(open, expected_open[depth]);
  }
}

TEST_F(SimpleTreeView, RefusedExpansionIsReportedAndTheWalkGoesOn) {
  ShownTree t(4);
  t.store().unfold_depth = 2;
  t.view.signal_test_expand_row().connect(
      [](const Gtk::TreeModel::iterator &, const Gtk::TreeModel::Path &path) { return path.to_string() == "0:0"; },
      false);
  testing::internal::CaptureStderr();
  t.store().getModel().replace_lines(depth_rows());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "aufklappen von 0:0 schlug fehl\n");
  EXPECT_TRUE(t.view.row_expanded(Gtk::TreePath("0")));
  EXPECT_FALSE(t.view.row_expanded(Gtk::TreePath("0:0")));
  EXPECT_TRUE(t.view.row_expanded(Gtk::TreePath("1")));
}

TEST_F(SimpleTreeView, RowsReadThroughTheViewAreReleasedWithIt) {
  const int destroyed = TextRow::destroyed;
  {
    ShownTree t(3);
    t.store().unfold_depth = 2;
    t.refill(results_rows());
    t.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
    t.view.get_selection()->select_all();
    EXPECT_EQ(t.view.selected_rows(true).size(), 11u);
    t.view.fold_all();
    t.view.unfold_all();
    gui::settle();
  }
  // Every boxed copy of a row handle the toolkit made was freed again.
  EXPECT_EQ(TextRow::destroyed - destroyed, 7);
}

// Text that is no UTF-8 (a name another program wrote in its code page) is drawn with a "?" per such
// byte, without a complaint of the toolkit (the fixture's check); the row keeps its own bytes.
TEST_F(SimpleTreeView, TextThatIsNoUtf8IsDrawnMarked) {
  ShownTree t(2);
  t.store().unfold_depth = 2;
  t.refill({text_row("1252", {"Zelle 3 \x80\xE4", "M8\xE9" "ab"}), text_row("utf8", {"Mutter \xC3\xA4", "x"})});
  std::vector<std::string> shown;
  t.store().foreach_iter([&](const Gtk::TreeModel::iterator &it) {
    for (int p = 0; p < 2; ++p) {
      Glib::ustring text;
      it->get_value(SimpleTreeStore::s_text_start + p, text);
      shown.push_back(text);
    }
    return false;
  });
  EXPECT_THAT(shown, testing::Contains("Zelle 3 ??"));
  EXPECT_THAT(shown, testing::Contains("M8?ab"));
  EXPECT_THAT(shown, testing::Contains("Mutter \xC3\xA4"));
  EXPECT_EQ(as_text_row(t.store().getModel().get_lines().front()).values[0], "Zelle 3 \x80\xE4");
}

TEST_F(SimpleTreeView, UnfoldOptionOffLeavesEverythingFolded) {
  ShownTree t(4);
  t.store().unfold_depth = 3;
  t.store().unfold_selected = false;
  t.refill(depth_rows());
  for (const auto &row : expansion(t)) EXPECT_FALSE(row.second) << row.first;
  t.view.unfold_all();
  for (const auto &row : tree_view_test::all_rows(t.store()))
    EXPECT_EQ(t.view.row_expanded(Gtk::TreePath(row.first)), row.second != 0) << row.first;
  t.view.fold_all();
  for (const auto &row : expansion(t)) EXPECT_FALSE(row.second) << row.first;
}

// The values the renderer of display position p holds for the row at path, after drawing it.
struct CellState {
  unsigned children_count;
  std::string text;
  bool background_set;
};
CellState cell_state(ShownTree &t, const char *path, unsigned p) {
  Gtk::TreeViewColumn *column = t.view.get_column(int(p) + 1);
  auto *renderer = dynamic_cast<CellRendererSimpleTreeText *>(column->get_first_cell_renderer());
  EXPECT_TRUE(renderer);
  const Gtk::TreePath tree_path(path);
  column->cell_set_cell_data(t.view.get_model(), t.view.get_model()->get_iter(tree_path), false,
                             t.view.row_expanded(tree_path));
  const Gdk::Rectangle area = t.cell(path, p);
  renderer->render(t.view.get_bin_window(), t.view, area, area, area, Gtk::CellRendererState(0));
  gboolean background_set = FALSE;
  g_object_get(renderer->gobj(), "cell-background-set", &background_set, nullptr);
  return CellState{renderer->property_children_count().get_value(), renderer->property_text().get_value(),
                   background_set != FALSE};
}

TEST_F(SimpleTreeView, ChildrenCountAndColoursFollowTheDisplayOptions) {
  ShownTree t(3);
  t.store().unfold_depth = 1;
  t.refill(results_rows());
  // SN 4711 ("0") has its expander at position 1: three children.
  CellState off = cell_state(t, "0", 1);
  EXPECT_EQ(off.children_count, 0u);
  EXPECT_EQ(off.text, "");
  EXPECT_TRUE(off.background_set);

  t.store().show_children_count = true;
  t.store().signal_display_options_changed().emit(&t.store().show_children_count);
  gui::settle();
  CellState on = cell_state(t, "0", 1);
  EXPECT_EQ(on.children_count, 3u);
  EXPECT_EQ(on.text, "[3]");
  // Only the expander cell shows the count.
  EXPECT_EQ(cell_state(t, "0", 0).text, "SN 4711");

  t.store().colorize = false;
  t.store().signal_display_options_changed().emit(&t.store().colorize);
  gui::settle();
  EXPECT_FALSE(cell_state(t, "0", 1).background_set);
  EXPECT_FALSE(cell_state(t, "0:2", 2).background_set);
}

// Column 1 a check box that can be toggled, column 2 of fixed width; every column asks for 77
// pixels should it be fixed.
class KindProperties : public SimpleTreeModel_Properties {
 public:
  unsigned Columns() const override { return 3; }
  Glib::ustring ColumnTitle(unsigned c) const override { return "col" + std::to_string(c); }
  int ColumnKind(unsigned c) const override { return c == 1 ? 1 : 0; }
  bool ColumnEditable(unsigned c) const override { return c == 1; }
  int ColumnSizing(unsigned c) const override { return c == 2 ? 2 : 1; }
  int ColumnFixedWidth(unsigned) const override { return 77; }
};

TEST_F(SimpleTreeView, FixedWidthOnlyForFixedSizing) {
  KindProperties properties;  // outlives the view that uses it
  ShownTree t(3);
  t.store().use_properties(&properties, false);
  gui::settle();
  ASSERT_EQ(t.view.get_columns().size(), 4u);
  EXPECT_EQ(t.view.get_column(3)->get_sizing(), Gtk::TREE_VIEW_COLUMN_FIXED);
  EXPECT_EQ(t.view.get_column(3)->get_fixed_width(), 77);
  for (int c : {1, 2}) {
    EXPECT_NE(t.view.get_column(c)->get_sizing(), Gtk::TREE_VIEW_COLUMN_FIXED) << c;
    EXPECT_NE(t.view.get_column(c)->get_fixed_width(), 77) << c;
  }
  EXPECT_EQ(t.view.get_column(1)->get_title(), "col0");
  EXPECT_TRUE(dynamic_cast<CellRendererSimpleTreeBool *>(t.view.get_column(2)->get_first_cell_renderer()));
}

std::vector<std::string> titles(ShownTree &t) {
  std::vector<std::string> out;
  for (const Gtk::TreeViewColumn *c : t.view.get_columns()) out.push_back(c->get_title());
  return out;
}

TEST_F(SimpleTreeView, TitlesOfHiddenColumnsChangeToo) {
  ShownTree t(3);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  t.refill(results_rows());
  EXPECT_THAT(titles(t), ElementsAre("tree", "Serial", "Fastener", "Torque"));
  SimpleTreeStore &s = t.store();
  s.visible_columns[1] = false;
  s.signal_visibility_changed().emit(s.visible_columns.begin() + 1);
  EXPECT_THAT(titles(t), ElementsAre("tree", "Serial", "Torque"));
  t.view.set_column_titles({"Serial number", "Joint", "Peak torque"});
  EXPECT_THAT(titles(t), ElementsAre("tree", "Serial number", "Peak torque"));
  s.visible_columns[1] = true;
  s.signal_visibility_changed().emit(s.visible_columns.begin() + 1);
  EXPECT_THAT(titles(t), ElementsAre("tree", "Serial number", "Joint", "Peak torque"));
}

std::vector<Gtk::TreeViewColumn *> columns(ShownTree &t) { return t.view.get_columns(); }

// A list sets its titles at every refill. The columns stay the same objects, so a width the user dragged
// and what an accessibility client holds of them outlive the refill; a changed title goes onto them.
TEST_F(SimpleTreeView, ARefillWithItsTitlesKeepsTheColumnsAndAChangedTitleGoesOntoThem) {
  ShownTree t(3);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  t.refill(results_rows());
  const std::vector<Gtk::TreeViewColumn *> built = columns(t);
  Gtk::Menu *menu = t.view.get_menu();

  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  t.refill(results_rows());
  EXPECT_EQ(columns(t), built);
  EXPECT_EQ(t.view.get_menu(), menu);

  t.view.set_column_titles({"Serial", "Joint", "Torque"});
  EXPECT_EQ(columns(t), built);
  EXPECT_THAT(titles(t), ElementsAre("tree", "Serial", "Joint", "Torque"));
  // the menu names the columns: built anew with the new title
  EXPECT_NE(t.view.get_menu(), menu);

  // The one-pixel column has a renderer of its own that never shows.
  const std::vector<Gtk::CellRenderer *> cells = built[0]->get_cell_renderers();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_FALSE(cells[0]->property_visible());
  gui::settle();
  EXPECT_EQ(built[0]->get_width(), 1);

  // Shorter texts next: the columns narrow to them, as the columns of a new list would.
  const std::vector<cH_RowDataBase> short_rows = {text_row("s1", {"SN 1", "M8", "1 Nm"})};
  t.view.set_column_titles({"Serial", "Joint", "Torque"});
  t.refill(short_rows);
  ShownTree fresh(3);
  fresh.view.set_column_titles({"Serial", "Joint", "Torque"});
  fresh.refill(short_rows);
  for (int c : {1, 2, 3}) EXPECT_EQ(t.view.get_column(c)->get_width(), fresh.view.get_column(c)->get_width()) << c;
}

// A row that records the tooltips asked of it.
class TipRow : public TextRow {
 public:
  using TextRow::TextRow;
  std::string tooltip_markup(unsigned column, const void *) const override {
    asked.push_back(name + ":" + std::to_string(column));
    return "<b>" + name + "</b>";
  }
  static inline std::vector<std::string> asked;
};

// The query-tooltip handlers connected to the widget: blocked one by one until none is found unblocked.
size_t query_tooltip_handlers(Gtk::Widget &w) {
  const guint id = g_signal_lookup("query-tooltip", GTK_TYPE_WIDGET);
  std::vector<gulong> found;
  while (const gulong h = g_signal_handler_find(w.gobj(), GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED),
                                                id, 0, nullptr, nullptr, nullptr)) {
    g_signal_handler_block(w.gobj(), h);
    found.push_back(h);
  }
  for (gulong h : found) g_signal_handler_unblock(w.gobj(), h);
  return found.size();
}

// The view's query at (x, y) of its bin window, as the toolkit asks it.
bool query_tooltip(ShownTree &t, int bx, int by) {
  int x = 0, y = 0;
  t.view.convert_bin_window_to_widget_coords(bx, by, x, y);
  GtkTooltip *tooltip = GTK_TOOLTIP(g_object_new(GTK_TYPE_TOOLTIP, nullptr));
  gboolean shown = FALSE;
  g_signal_emit_by_name(t.view.gobj(), "query-tooltip", x, y, FALSE, tooltip, &shown);
  g_object_unref(tooltip);
  return shown;
}

TEST_F(SimpleTreeView, TooltipsHaveOneHandlerAndShowTheRowsMarkup) {
  ShownTree t(3);
  t.store().unfold_depth = 1;
  t.refill({cH_RowDataBase(new TipRow("first", {"SN 1", "M8", "10"})),
            cH_RowDataBase(new TipRow("second", {"SN 1", "M10", "11"})),
            cH_RowDataBase(new TipRow("single", {"SN 2", "M8", "12"}))});
  for (int i = 0; i < 3; ++i) t.view.enable_tooltips();
  EXPECT_TRUE(t.view.get_has_tooltip());
  EXPECT_EQ(query_tooltip_handlers(t.view), 1u);

  TipRow::asked.clear();
  const Gdk::Rectangle leaf = t.cell("0:0", 2);  // second (M10 sorts before M8), its torque
  EXPECT_TRUE(query_tooltip(t, leaf.get_x() + 4, leaf.get_y() + 4));
  EXPECT_THAT(TipRow::asked, ElementsAre("second:2"));

  // The expander column shows none.
  TipRow::asked.clear();
  EXPECT_FALSE(query_tooltip(t, 0, leaf.get_y() + 4));
  EXPECT_THAT(TipRow::asked, IsEmpty());

  // A node shows its representative row's.
  const Gdk::Rectangle node = t.cell("0", 0);
  EXPECT_TRUE(query_tooltip(t, node.get_x() + 4, node.get_y() + 4));
  EXPECT_THAT(TipRow::asked, ElementsAre("first:0"));

  // Switched off, the handler goes too; on again, one handler.
  t.view.enable_tooltips(false);
  EXPECT_FALSE(t.view.get_has_tooltip());
  EXPECT_EQ(query_tooltip_handlers(t.view), 0u);
  t.view.enable_tooltips(true);
  EXPECT_EQ(query_tooltip_handlers(t.view), 1u);
}

// A point inside the expander picture's coloured square (its third row and column).
void picture_point(ShownTree &t, const char *path, unsigned p, int &x, int &y) {
  const Gdk::Rectangle c = t.cell(path, p);
  Gtk::CellRenderer *r = t.view.get_column(int(p) + 1)->get_first_cell_renderer();
  x = c.get_x() + int(r->property_xpad()) + 2;
  y = c.get_y() + c.get_height() / 2 - 4 + int(r->property_ypad()) + 2;
}

const Rgb red{248, 0, 0}, green{0, 252, 0};

TEST_F(SimpleTreeView, ExpanderCellFoldsAndUnfoldsOneLevel) {
  ShownTree t(3);
  t.refill(results_rows());
  ASSERT_FALSE(t.view.row_expanded(Gtk::TreePath("0")));
  int x, y;
  picture_point(t, "0", 1, x, y);
  EXPECT_EQ(tree_view_test::pixel(t.view, x, y), red);
  tree_view_test::click(t.view, x, y);
  EXPECT_TRUE(t.view.row_expanded(Gtk::TreePath("0")));
  EXPECT_FALSE(t.view.row_expanded(Gtk::TreePath("0:0")));  // one level only
  EXPECT_EQ(tree_view_test::pixel(t.view, x, y), green);
  tree_view_test::click(t.view, x, y);
  EXPECT_FALSE(t.view.row_expanded(Gtk::TreePath("0")));
  EXPECT_EQ(tree_view_test::pixel(t.view, x, y), red);

  // A leaf's cells, the expander's place included, never change what is open.
  t.view.unfold_all();
  gui::settle();
  const auto before = expansion(t);
  for (unsigned p = 0; p < 3; ++p) {
    picture_point(t, "0:1", p, x, y);  // the leaf M12 nut
    tree_view_test::click(t.view, x, y);
  }
  EXPECT_EQ(expansion(t), before);
}

TEST_F(SimpleTreeView, CheckBoxExpanderClickTogglesNothing) {
  KindProperties properties;  // outlives the view that uses it
  ShownTree t(3);
  t.store().use_properties(&properties, false);
  // Column 1 is a check box; group "A" differs there, so its expander is the check box cell.
  t.refill({text_row("a1", {"A", "0", "x"}), text_row("a2", {"A", "1", "y"}), text_row("b", {"B", "1", "z"})});
  auto *check = dynamic_cast<CellRendererSimpleTreeBool *>(t.view.get_column(2)->get_first_cell_renderer());
  ASSERT_TRUE(check);
  std::vector<std::string> toggled;
  check->signal_toggled().connect([&](const Glib::ustring &path) { toggled.push_back(path); });
  int x, y;
  picture_point(t, "0", 1, x, y);
  EXPECT_EQ(tree_view_test::pixel(t.view, x, y), red);
  tree_view_test::click(t.view, x, y);
  EXPECT_TRUE(t.view.row_expanded(Gtk::TreePath("0")));
  EXPECT_THAT(toggled, IsEmpty());
  // The check box of a leaf still toggles.
  const Gdk::Rectangle leaf = t.cell("1", 1);
  tree_view_test::click(t.view, leaf.get_x() + leaf.get_width() / 2, leaf.get_y() + leaf.get_height() / 2);
  EXPECT_THAT(toggled, ElementsAre("1"));
}

TEST_F(SimpleTreeView, ScreenshotShowsDepthColoursAndPictures) {
  ShownTree t(3, 520, 260);
  t.view.set_column_titles({"Serial", "Fastener", "Torque"});
  t.store().unfold_depth = 1;
  t.store().show_children_count = true;
  t.store().signal_display_options_changed().emit(&t.store().show_children_count);
  t.refill(results_rows());
  // Rows: 0 SN 4711 (open), 0:0 M10 bolt, 0:1 M12 nut (leaf), 0:2 M8 flange, 1 SN 5150 (folded).
  ASSERT_TRUE(t.view.row_expanded(Gtk::TreePath("0")));
  ASSERT_FALSE(t.view.row_expanded(Gtk::TreePath("0:0")));
  const std::string file = gui::screenshot("tree_view", GTK_WIDGET(t.window.gobj()));
  ASSERT_FALSE(file.empty());
  const Glib::RefPtr<Gdk::Pixbuf> shot = Gdk::Pixbuf::create_from_file(file);
  int bin_x = 0, bin_y = 0, win_x = 0, win_y = 0;
  t.view.get_bin_window()->get_origin(bin_x, bin_y);
  t.window.get_window()->get_origin(win_x, win_y);
  auto at = [&](int x, int y) {
    x += bin_x - win_x;
    y += bin_y - win_y;
    const guint8 *px = shot->get_pixels() + y * shot->get_rowstride() + x * shot->get_n_channels();
    return Rgb{px[0], px[1], px[2]};
  };
  int x, y;
  picture_point(t, "0", 1, x, y);
  EXPECT_EQ(at(x, y), green);  // SN 4711 open
  picture_point(t, "0:0", 2, x, y);
  EXPECT_EQ(at(x, y), red);  // M10 bolt folded
  picture_point(t, "1", 2, x, y);
  EXPECT_EQ(at(x, y), red);  // SN 5150 folded, its children differ in the third column
  // Depth colours in an empty part of a cell: top level white, second level (255,207,207).
  const Gdk::Rectangle top = t.cell("1", 1), second = t.cell("0:1", 0);
  EXPECT_EQ(at(top.get_x() + top.get_width() - 3, top.get_y() + 2), (Rgb{255, 255, 255}));
  EXPECT_EQ(at(second.get_x() + second.get_width() - 3, second.get_y() + 2), (Rgb{255, 207, 207}));
}

}  // namespace
