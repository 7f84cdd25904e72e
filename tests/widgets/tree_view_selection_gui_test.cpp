// The grouping list's selection as rows: getters and their exceptions in single and multiple
// selection mode, the signals that report every change, and selecting, opening and revealing rows.

#include "widgets/SimpleTree.h"

#include "widgets/RowDataBase_easy.h"

#include "tree_view_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using tree_view_test::ShownTree;

namespace {

// Rows of a sequence list: id, name, joints.
typedef RowDataBase_easy<int, std::string, int> SequenceRow;

cH_RowDataBase sequence_row(int id, const std::string &name, int joints) {
  return cH_RowDataBase(new SequenceRow(id, name, joints));
}

int id_of(const cH_RowDataBase &row) { return static_cast<const SequenceRow &>(*row).member<0>(); }

bool row_with_id(const cH_RowDataBase &row, int id) { return id_of(row) == id; }

std::vector<int> ids(const std::vector<cH_RowDataBase> &rows) {
  std::vector<int> out;
  for (const auto &r : rows) out.push_back(id_of(r));
  return out;
}

// Grouped by name, then joints:
//   0 Door { 0:0 "3" { 0:0:0 id 1, 0:0:1 id 2 }, 0:1 id 3 }   1 Frame { 1:0 id 4, 1:1 id 5 }   2 id 6
// Door's representative is id 3, the row it was made from, not the first row it shows.
std::vector<cH_RowDataBase> sequence_rows() {
  return {sequence_row(3, "Door", 5), sequence_row(1, "Door", 3), sequence_row(2, "Door", 3),
          sequence_row(4, "Frame", 2), sequence_row(5, "Frame", 4), sequence_row(6, "Seat", 1)};
}

class TreeViewSelection : public testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    gui::complaints().clear();
    t.reset(new ShownTree(3));
    t->store().apply_sequence({1, 2, 0});
    t->refill(rows);
    t->view.selection_cleared.connect([this] { ++cleared; });
    t->view.leaf_selected.connect([this](const cH_RowDataBase &r) { leaves.push_back(id_of(r)); });
    t->view.node_selected.connect([this](const Handle<TreeRow> &) { ++nodes; });
    t->view.no_leaf_selected.connect([this] { ++leafless; });
  }
  void TearDown() override {
    t.reset();
    EXPECT_THAT(gui::complaints(), IsEmpty());
  }
  Glib::RefPtr<Gtk::TreeSelection> selection() { return t->view.get_selection(); }
  void select(const char *path) { selection()->select(Gtk::TreePath(path)); }
  bool open(const char *path) { return t->view.row_expanded(Gtk::TreePath(path)); }
  std::vector<std::string> selected_paths() {
    std::vector<std::string> out;
    for (const Gtk::TreePath &p : selection()->get_selected_rows()) out.push_back(p.to_string());
    return out;
  }
  void reset_signals() {
    leaves.clear();
    cleared = nodes = leafless = 0;
  }
  template <class E> std::string thrown(void (*call)(SimpleTree &), SimpleTree &view) {
    try {
      call(view);
    } catch (const E &e) {
      return e.what();
    } catch (...) {
      return "another exception";
    }
    return "nothing thrown";
  }

  std::vector<cH_RowDataBase> rows = sequence_rows();
  std::unique_ptr<ShownTree> t;
  std::vector<int> leaves;
  int cleared = 0, nodes = 0, leafless = 0;
};

void call_selected_row(SimpleTree &v) { v.selected_row(); }
void call_selected_node(SimpleTree &v) { v.selected_node(); }
void call_cursor_row(SimpleTree &v) { v.cursor_row(); }

TEST_F(TreeViewSelection, NothingSelected) {
  select("2");
  selection()->unselect_all();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(leafless, 1) << "an empty selection holds no leaf either";
  SimpleTree &v = t->view;
  EXPECT_EQ(thrown<SimpleTree::noRowSelected>(call_selected_row, v), "TreeBase::noRowSelected");
  EXPECT_EQ(thrown<SimpleTree::noNodeSelected>(call_selected_node, v), "TreeBase::noNodeSelected");
  EXPECT_EQ(thrown<SimpleTree::noRowSelected>(call_cursor_row, v), "TreeBase::noRowSelected");
  EXPECT_THROW(v.selected_row(), SimpleTree::SelectionError);
  EXPECT_THAT(v.selected_rows(false), IsEmpty());
  EXPECT_THAT(v.selected_rows(true), IsEmpty());
}

TEST_F(TreeViewSelection, GroupSelected) {
  reset_signals();
  select("0");
  // A group emits no leaf, and no node without a sum row; the selection is not empty, only leafless.
  EXPECT_THAT(leaves, IsEmpty());
  EXPECT_EQ(nodes, 0);
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(leafless, 1);
  SimpleTree &v = t->view;
  EXPECT_EQ(thrown<SimpleTree::notLeafSelected>(call_selected_row, v), "TreeBase::notLeafSelected");
  EXPECT_FALSE(v.selected_node());
  EXPECT_THAT(v.selected_rows(false), IsEmpty());
  // The group's representative row.
  const auto with_nodes = v.selected_rows(true);
  ASSERT_EQ(with_nodes.size(), 1u);
  EXPECT_TRUE(with_nodes[0].same_row(rows[0]));
  // A leaf is no node.
  select("2");
  EXPECT_EQ(thrown<SimpleTree::notNodeSelected>(call_selected_node, v), "TreeBase::notNodeSelected");
  EXPECT_TRUE(v.selected_row().same_row(rows[5]));
  EXPECT_THAT(leaves, ElementsAre(6));
}

// The owner of a list hears of every change that leaves it no leaf to act on: a group row chosen
// after a leaf, alone or with other groups, in either selection mode; a leaf among the groups is
// reported as a leaf.
TEST_F(TreeViewSelection, OnlyGroupRowsSelectedIsReportedAsNoLeaf) {
  struct Step {
    std::vector<const char *> chosen;
    // what the last change reports
    int leaves_counted, leafless_reports;
  };
  const struct Case {
    Gtk::SelectionMode mode;
    std::vector<Step> steps;
  } cases[] = {
      {Gtk::SELECTION_SINGLE, {{{"2"}, 1, 0}, {{"0"}, 0, 1}, {{"2"}, 1, 0}, {{"1"}, 0, 1}}},
      {Gtk::SELECTION_MULTIPLE, {{{"1:0", "1"}, 1, 0}, {{"0", "1"}, 0, 1}, {{"0", "2"}, 1, 0}}},
  };
  for (const Case &c : cases) {
    selection()->unselect_all();
    selection()->set_mode(c.mode);
    t->view.unfold_all();
    for (const Step &step : c.steps) {
      selection()->unselect_all();
      for (const char *path : step.chosen) {
        reset_signals();
        select(path);
      }
      const std::string at = std::string("mode ") + std::to_string(int(c.mode)) + ", last chosen " + step.chosen.back();
      EXPECT_EQ(t->view.selected_leaf_count(), step.leaves_counted) << at;
      EXPECT_EQ(leafless, step.leafless_reports) << at;
      EXPECT_EQ(leaves.empty(), step.leaves_counted == 0) << at;
    }
  }
}

TEST_F(TreeViewSelection, CursorRow) {
  t->view.set_cursor(Gtk::TreePath("2"));
  EXPECT_TRUE(t->view.cursor_row().same_row(rows[5]));
  t->view.set_cursor(Gtk::TreePath("1"));
  EXPECT_EQ(thrown<SimpleTree::notLeafSelected>(call_cursor_row, t->view), "TreeBase::notLeafSelected");
}

TEST_F(TreeViewSelection, EveryChangeReportsTheWholeSelectionInTreeOrder) {
  selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t->view.unfold_all();
  select("1:1");
  select("0:0:0");
  reset_signals();
  select("0:0:1");
  EXPECT_THAT(leaves, ElementsAre(1, 2, 5));
  reset_signals();
  select("2");
  EXPECT_THAT(leaves, ElementsAre(1, 2, 5, 6));
  // With a group among them, the leaves only.
  reset_signals();
  select("0");
  EXPECT_THAT(leaves, ElementsAre(1, 2, 5, 6));
  EXPECT_EQ(nodes, 0);
  EXPECT_THAT(ids(t->view.selected_rows(false)), ElementsAre(1, 2, 5, 6));
  EXPECT_THAT(ids(t->view.selected_rows(true)), ElementsAre(3, 1, 2, 5, 6));
}

TEST_F(TreeViewSelection, GettersReadTheOneSelectedRowInMultipleMode) {
  selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t->view.unfold_all();
  select("1:0");
  EXPECT_TRUE(t->view.selected_row().same_row(rows[3]));
  select("1:1");
  EXPECT_EQ(thrown<SimpleTree::noRowSelected>(call_selected_row, t->view), "TreeBase::noRowSelected");
  selection()->unselect_all();
  select("1");
  EXPECT_FALSE(t->view.selected_node());
  select("0");
  EXPECT_EQ(thrown<SimpleTree::noNodeSelected>(call_selected_node, t->view), "TreeBase::noNodeSelected");
  // The toolkit's own single-row getter would have complained here (checked on tear-down).
}

TEST_F(TreeViewSelection, SelectChildrenOpensAndSelectsTheSubtree) {
  selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  t->view.select_children(Gtk::TreePath("2"));  // a leaf
  EXPECT_THAT(selected_paths(), IsEmpty());
  t->view.select_children(Gtk::TreePath("0"));
  EXPECT_TRUE(open("0"));
  EXPECT_TRUE(open("0:0"));
  EXPECT_FALSE(open("1"));
  EXPECT_THAT(selected_paths(), ElementsAre("0:0", "0:0:0", "0:0:1", "0:1"));
}

TEST_F(TreeViewSelection, SelectSubtreesOfEverySelectedRow) {
  selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  select("0");
  select("1");
  t->view.select_subtrees();
  EXPECT_THAT(selected_paths(), ElementsAre("0", "0:0", "0:0:0", "0:0:1", "0:1", "1", "1:0", "1:1"));
}

TEST_F(TreeViewSelection, SelectRowOpensTheGroupsAboveIt) {
  t->view.select_row(rows[2]);  // id 2 inside the folded Door / 3
  EXPECT_TRUE(open("0"));
  EXPECT_TRUE(open("0:0"));
  EXPECT_THAT(selected_paths(), ElementsAre("0:0:1"));
  EXPECT_TRUE(t->view.selected_row().same_row(rows[2]));
  // A row the tree does not show selects nothing.
  t->view.select_row(sequence_row(2, "Door", 3));
  EXPECT_THAT(selected_paths(), ElementsAre("0:0:1"));
}

TEST_F(TreeViewSelection, SelectMatchingFindsRowsInsideFoldedGroups) {
  selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  select("2");
  SimpleTree &v = t->view;
  const auto &root = t->store().get_root();
  v.select_matching(root, row_with_id, 2, true);
  EXPECT_TRUE(open("0"));
  EXPECT_TRUE(open("0:0"));
  EXPECT_FALSE(open("1"));
  EXPECT_THAT(selected_paths(), ElementsAre("0:0:1", "2"));
  // An id no row has changes nothing.
  v.select_matching(root, row_with_id, 99, true);
  EXPECT_THAT(selected_paths(), ElementsAre("0:0:1", "2"));
  EXPECT_FALSE(open("1"));

  // first_only ends the sibling range of the match; the enclosing ranges go on.
  selection()->unselect_all();
  auto few_joints = [](const cH_RowDataBase &r, int most) {
    return static_cast<const SequenceRow &>(*r).member<2>() <= most;
  };
  v.select_matching(root, few_joints, 3, true);
  EXPECT_THAT(selected_paths(), ElementsAre("0:0:0", "1:0", "2"));
  v.select_matching(root, few_joints, 3, false);
  EXPECT_THAT(selected_paths(), ElementsAre("0:0:0", "0:0:1", "1:0", "2"));
}

TEST_F(TreeViewSelection, RevealRowScrollsItIntoView) {
  std::vector<cH_RowDataBase> many;
  for (int i = 0; i < 200; ++i) many.push_back(sequence_row(1000 + i, "Row " + std::to_string(1000 + i), i));
  t->refill(many);
  // Where a row is drawn: the top of its area in the visible part, 0 at the top.
  auto top_of = [this](int row) {
    gui::settle();
    Gdk::Rectangle area;
    t->view.get_background_area(Gtk::TreePath(std::to_string(row)), *t->view.get_column(1), area);
    return area.get_y();
  };
  Gdk::Rectangle visible;
  t->view.get_visible_rect(visible);
  const int height = visible.get_height(), row_height = top_of(1) - top_of(0);
  ASSERT_GT(row_height, 0);
  ASSERT_GT(top_of(150), height);
  // The least scroll: the row comes in at the bottom.
  t->view.reveal_row(many[150], -1.0f);
  EXPECT_EQ(top_of(150), height - row_height);
  // At the top.
  t->view.reveal_row(many[100], 0.0f);
  EXPECT_EQ(top_of(100), 0);
  // A row the tree does not show: nothing moves.
  t->view.reveal_row(sequence_row(1, "x", 1), 0.0f);
  EXPECT_EQ(top_of(100), 0);
  // The selection into the middle.
  t->view.select_row(many[20]);
  EXPECT_LT(top_of(20), 0);
  t->view.reveal_selection();
  EXPECT_NEAR(top_of(20), (height - row_height) / 2, row_height);
}

TEST_F(TreeViewSelection, RevealRowOpensItsGroups) {
  t->view.reveal_row(rows[1], 0.5f);
  gui::settle();
  EXPECT_TRUE(open("0:0"));
  EXPECT_THAT(selected_paths(), IsEmpty());
}

}  // namespace
