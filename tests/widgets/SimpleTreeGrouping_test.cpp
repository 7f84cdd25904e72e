// The grouping core without the toolkit: folding, splitting, ranking, finding, updates.

#include "widgets/SimpleTreeGrouping.h"

#include "tree_test_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

using Node = SimpleTreeGrouping::Node;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Joins the indices with colons, so {0, 1, 1} gives "0:1:1", and an empty path gives an empty
// text; the logged notifications compare against these texts.
std::string path_text(const SimpleTreeGrouping::NodePath &p) {
  std::string s;
  for (int i : p) s += (s.empty() ? "" : ":") + std::to_string(i);
  return s;
}

// Records the row notifications the toolkit face would turn into signals.
class Grouping : public SimpleTreeGrouping {
 public:
  // The detach and attach requests go into the same log as the row notifications, so a test can
  // tell a full rebuild from changes made in place.
  explicit Grouping(unsigned columns) : SimpleTreeGrouping(columns) {
    signal_please_detach().connect([this] { log.push_back("detach"); });
    signal_please_attach().connect([this] { log.push_back("attach"); });
  }
  // Converts the brace list to a sequence_t before applying it, so a test can write the grouping
  // order inline.
  void set_sequence(std::initializer_list<unsigned> s) { apply_sequence(sequence_t(s)); }
  // Gives a test mutable access to the root so it can damage a node directly.
  Node &root_node() { return root; }
  std::vector<std::string> log;

 protected:
  // Inserted, toggled and changed rows are logged by the path their iterator has at the moment of
  // the call; a deleted row is logged by the path it had, since its node is already gone.
  void notify_row_inserted(iterator e) override { log.push_back("ins " + path_text(getPath(e))); }
  void notify_row_has_child_toggled(iterator e) override { log.push_back("tog " + path_text(getPath(e))); }
  void notify_row_changed(iterator e) override { log.push_back("chg " + path_text(getPath(e))); }
  void notify_row_deleted(const NodePath &p) override { log.push_back("del " + path_text(p)); }
};

// A and B agree on their first two columns and differ in the third; C agrees with A only in the
// first and third, so adding C splits a folded group.
struct GroupingTest : testing::Test {
  Grouping g{3};
  cH_RowDataBase A = text_row("A", {"x", "y", "z"});
  cH_RowDataBase B = text_row("B", {"x", "y", "w"});
  cH_RowDataBase C = text_row("C", {"x", "v", "z"});
};

// The rules every tree must keep, and each expected row exactly once as a leaf.
void check_tree(Grouping &g, const std::multiset<const RowDataBase *> &expected) {
  // The grouping sequence maps each depth to a column index, and the checks below read row values
  // through it.
  const auto &seq = g.get_sequence();
  std::multiset<const RowDataBase *> leaves;
  // Recursively checks each child against its parent and collects the rows of every leaf below it
  // into rows_below, so a parent can check that its representative is among them.
  std::function<void(const Node &, std::vector<const RowDataBase *> &)> walk =
      [&](const Node &n, std::vector<const RowDataBase *> &rows_below) {
        const cH_EntryValueBase *previous = nullptr;
        for (const auto &e : n.children) {
          const Node &c = e.second;
          ASSERT_EQ(c.parent, &n);
          // A top-level node starts at depth 0, and any deeper node starts where its parent's
          // folded columns end.
          ASSERT_EQ(c.deep, n.parent ? n.childrens_deep : 0u);
          // A node's key must equal its own representative row's value in the column its depth
          // stands for.
          ASSERT_EQ(e.first->text(), c.leafdata->column_value(seq[c.deep], nullptr)->text());
          // Sibling keys must be distinct except at the last column, where rows with identical
          // values stay as separate leaves that share a key.
          if (previous && c.deep + 1 < seq.size()) {
            ASSERT_FALSE(**previous == *e.first) << "sibling keys repeat";
          }
          previous = &e.first;
          std::vector<const RowDataBase *> mine;
          if (c.children.empty()) {
            // A leaf folds no columns, so its childrens_deep stays 0.
            ASSERT_EQ(c.childrens_deep, 0u);
            mine.push_back(c.leafdata.get());
            leaves.insert(c.leafdata.get());
          } else {
            // A group folds at least one column, from deep up to but excluding childrens_deep.
            ASSERT_GT(c.childrens_deep, c.deep);
            walk(c, mine);
            // The row that a group shows must be one of the rows below it.
            ASSERT_NE(std::find(mine.begin(), mine.end(), c.leafdata.get()), mine.end()) << "representative below";
            // Every row below a group must agree with the representative on each column that the
            // group folds.
            for (const RowDataBase *r : mine)
              for (unsigned k = c.deep; k < c.childrens_deep; ++k)
                ASSERT_EQ(r->column_value(seq[k], nullptr)->text(), c.leafdata->column_value(seq[k], nullptr)->text());
          }
          rows_below.insert(rows_below.end(), mine.begin(), mine.end());
        }
      };
  std::vector<const RowDataBase *> all;
  // The walk starts at the root's children; all collects their rows but is not checked.
  walk(g.get_root(), all);
  // A multiset comparison, so a row missing, placed twice, or left behind after removal fails the
  // check.
  EXPECT_EQ(leaves, expected);
}

}  // namespace

// The dump shows key(deep,childrens_deep)[representative]{children}: A and B share x and y, so one
// node folds columns 0 to 1 and splits at column 2 into w and z.
TEST_F(GroupingTest, FoldsSharedColumnsAndSplitsWhereRowsDiffer) {
  g.getModel().replace_lines({A, B});
  EXPECT_EQ(dump(g.get_root()), "x(0,2)[A]{w(2,0)[B] z(2,0)[A]}");

  g.log.clear();
  // C differs from A at column 1, so x's folded range is cut at 1: a new y node takes over x's old
  // children, and v joins beside it.
  g.getModel().add_line(C);
  EXPECT_EQ(dump(g.get_root()), "x(0,1)[A]{v(1,0)[C] y(1,2)[A]{w(2,0)[B] z(2,0)[A]}}");
  // The split node's old children leave the view before their new parent comes in.
  EXPECT_THAT(g.log, ElementsAre("del 0:1", "del 0:0", "ins 0:0", "tog 0:0", "ins 0:0"));
}

// A single row is one top-level leaf; B turns it into a group, so the leaf is toggled first and
// then gets two children, each inserted at 0:0.
TEST_F(GroupingTest, SplittingALeafTogglesItThenInsertsItsChild) {
  g.getModel().replace_lines({A});
  g.log.clear();
  g.getModel().add_line(B);
  EXPECT_THAT(g.log, ElementsAre("tog 0", "ins 0:0", "ins 0:0"));
  EXPECT_EQ(dump(g.get_root()), "x(0,2)[A]{w(2,0)[B] z(2,0)[A]}");
}

// A2 has the same values as A, so both stay as leaves under one key, in insertion order.
TEST_F(GroupingTest, ShapesOfSpecialSequencesAndRows) {
  cH_RowDataBase A2 = text_row("A2", {"x", "y", "z"});
  g.getModel().replace_lines({A, A2});
  EXPECT_EQ(dump(g.get_root()), "x(0,2)[A]{z(2,0)[A] z(2,0)[A2]}") << "identical rows: leaves in insertion order";

  // With a single column in the sequence, no columns can be folded, so every row becomes a
  // top-level leaf, even the two that share b.
  g.getModel().replace_lines({text_row("b1", {"b"}), text_row("a", {"a"}), text_row("b2", {"b"})});
  g.set_sequence({0});
  EXPECT_EQ(dump(g.get_root()), "a(0,0)[a] b(0,0)[b1] b(0,0)[b2]") << "one column: all leaves";

  // With an empty sequence there is no column to key a node by, so later appends place nothing.
  g.set_sequence({});
  EXPECT_TRUE(g.get_root().children.empty());
  g.getModel().add_line(A);
  EXPECT_TRUE(g.get_root().children.empty()) << "an empty sequence places nothing";
}

// Column 1 is inverted, so its level sorts c, b, a. This holds although b arrives last and has to
// be placed between the rows already present.
TEST_F(GroupingTest, InvertedColumnOrdersItsLevelDescendingAlsoAfterSplits) {
  g.inverted_columns[1] = true;
  g.getModel().replace_lines({text_row("a", {"x", "a", "1"})});
  g.getModel().add_line(text_row("c", {"x", "c", "1"}));
  g.getModel().add_line(text_row("b", {"x", "b", "1"}));
  EXPECT_EQ(dump(g.get_root()), "x(0,1)[a]{c(1,0)[c] b(1,0)[b] a(1,0)[a]}");
}

// The rows' column 2 values are p=3, q=1, s=2 and t=2. Ranking ascending by the hidden column puts
// y (2) and z (2) before x, whose representative p has 3; inside x, q (1) comes before p (3).
TEST_F(GroupingTest, RankingOrdersGroupsByTheRankingValue) {
  Grouping r(3);
  r.getModel().replace_lines({text_row("p", {"x", "p", "3"}), text_row("q", {"x", "q", "1"}),
                              text_row("s", {"y", "s", "2"}), text_row("t", {"z", "t", "2"})});
  r.set_sequence({0, 1});  // column 2 hidden
  r.set_ranking_column(2, false);
  EXPECT_EQ(dump(r.get_root()), "y(0,0)[s] z(0,0)[t] x(0,1)[p]{q(1,0)[q] p(1,0)[p]}")
      << "every level by the hidden column; groups by their representative; the tie y/z in key order";
  // Descending puts x (3) first; y and z tie at 2 and keep ascending key order.
  r.set_ranking_column(2, true);
  EXPECT_EQ(dump(r.get_root()), "x(0,1)[p]{p(1,0)[p] q(1,0)[q]} y(0,0)[s] z(0,0)[t]")
      << "highest first, ties still ascending";

  // Column 2 stays inverted. Ranking by column 1 re-keys only the level above it.
  r.set_sequence({2, 0, 1});
  // Under sequence {2, 0, 1}, the top level is keyed by column 2 but ranked by the column 1 values
  // of the representatives: p, q, s give 3, 1, 2.
  r.set_ranking_column(1, false);
  EXPECT_EQ(dump(r.get_root()), "3(0,0)[p] 1(0,0)[q] 2(0,1)[s]{y(1,0)[s] z(1,0)[t]}");
  // Without ranking, the top level follows its own key, and column 2 is still inverted, so the
  // order is 3, 2, 1.
  r.set_ranking_column(invisible_column, false);
  EXPECT_EQ(dump(r.get_root()), "3(0,0)[p] 2(0,1)[s]{y(1,0)[s] z(1,0)[t]} 1(0,0)[q]");
  // Position 0 shows column 2, whose title is empty, so only the inversion arrow remains.
  EXPECT_EQ(r.header_text(0), "\u2191") << "a column once ranked inverted stays inverted";
}

// Ranking by the column that is already ranked, in the same direction, notifies nothing.
TEST_F(GroupingTest, RankingTheSameColumnAgainDoesNothing) {
  g.getModel().replace_lines({A, B});
  g.set_ranking_column(1, true);
  g.log.clear();
  g.set_ranking_column(1, true);
  EXPECT_TRUE(g.log.empty());
  // Leaving ranking rebuilds the tree. Asking for invisible_column again, this time with the other
  // direction, still notifies nothing.
  g.set_ranking_column(invisible_column, false);
  EXPECT_FALSE(g.log.empty());
  g.log.clear();
  g.set_ranking_column(invisible_column, true);
  EXPECT_TRUE(g.log.empty());
  // This grouping has three columns, so column 3 throws out_of_range and the log stays empty.
  EXPECT_THROW(g.set_ranking_column(3, false), std::out_of_range);
  EXPECT_TRUE(g.log.empty()) << "an unknown column changes nothing";
}

// While a ranking is active, an append rebuilds the whole tree, with a detach and attach around
// it, rather than inserting rows in place; descending by column 1 the values 3, 2, 1 give b, c, a.
TEST_F(GroupingTest, AppendWhileRankedRebuildsIntoTheRankedPlace) {
  g.getModel().replace_lines({text_row("a", {"a", "1"}), text_row("b", {"b", "3"})});
  g.set_ranking_column(1, true);
  g.log.clear();
  g.getModel().add_line(text_row("c", {"c", "2"}));
  EXPECT_THAT(g.log, ElementsAre("detach", "attach"));
  EXPECT_EQ(dump(g.get_root()), "b(0,0)[b] c(0,0)[c] a(0,0)[a]");
}

TEST_F(GroupingTest, FindRowByKeysAndByIdentity) {
  g.getModel().replace_lines({A, B, C});
  // The chain runs from the leaf upward: element 0 is B's leaf and the last element is the
  // top-level x node.
  auto chain = g.find_row(B, true);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_TRUE(chain[0]->second.leafdata.same_row(B));
  EXPECT_EQ(chain[2]->first->text(), "x");

  // After A's value is changed in place, the lookup by keys no longer reaches its leaf; the lookup
  // by identity still does.
  as_text_row(A).values[1] = "yz";  // changed in place below the top level
  EXPECT_TRUE(g.find_row(A, true).empty());
  chain = g.find_row(A, false);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_TRUE(chain[0]->second.leafdata.same_row(A));
  // A different row with equal values is not found by identity.
  EXPECT_TRUE(g.find_row(text_row("other", {"x", "y", "z"}), false).empty());
}

// A's column 1 value no longer matches the y node it sits under, so the keyed removal misses,
// reports on stderr and searches again without keys, and then removes the leaf at 0:1:1.
TEST_F(GroupingTest, RemovingARowChangedInPlaceStillFindsItsLeaf) {
  g.getModel().replace_lines({A, B, C});
  as_text_row(A).values[1] = "yz";
  g.log.clear();
  testing::internal::CaptureStderr();
  g.getModel().signal_line_to_remove().emit(A);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SimpleTreeStore::on_line_removed: trying again unoptimized\n");
  EXPECT_THAT(g.log, ElementsAre("del 0:1:1"));
  // Groups that showed A now show another of their rows: x shows C and y shows B.
  EXPECT_EQ(dump(g.get_root()), "x(0,1)[C]{v(1,0)[C] y(1,2)[B]{w(2,0)[B]}}");

  testing::internal::CaptureStderr();
  // A is already gone, so the second removal only reports that it did not find the row.
  g.getModel().signal_line_to_remove().emit(A);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("line to remove not found\n"));
}

// With B gone, y holds only A, so removing A deletes A's leaf first and then the emptied y,
// innermost first.
TEST_F(GroupingTest, RemovalDeletesEmptiedAncestorsInnermostFirstAndRepointsGroups) {
  g.getModel().replace_lines({A, B, C});
  g.getModel().signal_line_to_remove().emit(B);
  g.log.clear();
  g.getModel().signal_line_to_remove().emit(A);
  EXPECT_THAT(g.log, ElementsAre("del 0:1:0", "del 0:1"));
  EXPECT_EQ(dump(g.get_root()), "x(0,1)[C]{v(1,0)[C]}") << "the group keeps its level and takes C as its row";
  g.log.clear();
  // Removing the last row deletes v and then x, leaving an empty root.
  g.getModel().signal_line_to_remove().emit(C);
  EXPECT_THAT(g.log, ElementsAre("del 0:0", "del 0"));
  EXPECT_TRUE(g.get_root().children.empty());
}

// Each case runs on the state the previous one left. A new sequence, a new ranking, or an append
// while ranked moves the stamp by 2; an edit leaves it unchanged.
TEST_F(GroupingTest, StampChangesOnEveryStructuralChange) {
  g.getModel().replace_lines({A, B});
  struct Case {
    const char *what;
    std::function<void()> change;
    unsigned increments;
  } cases[] = {
      {"rebuild", [&] { g.rebuild(); }, 1},
      {"append", [&] { g.getModel().add_line(C); }, 1},
      {"remove", [&] { g.getModel().signal_line_to_remove().emit(C); }, 1},
      {"new sequence", [&] { g.set_sequence({1, 0, 2}); }, 2},
      {"ranking", [&] { g.set_ranking_column(0, false); }, 2},
      {"append while ranked", [&] { g.getModel().add_line(C); }, 2},
      {"edit", [&] { bool changed = false; g.on_value_edited(A, 0, "q", changed); }, 0},
  };
  for (const Case &c : cases) {
    const unsigned before = g.get_stamp();
    c.change();
    EXPECT_EQ(g.get_stamp() - before, c.increments) << c.what;
    // The stamp must never read 0.
    EXPECT_NE(g.get_stamp(), 0u);
  }
}

// The flag is only ever set to true, never cleared: a refused edit leaves an earlier true as it
// was.
TEST_F(GroupingTest, EditAsksTheRowAndKeepsEarlierSuccess) {
  g.getModel().replace_lines({A});
  bool changed = true;
  g.getModel().signal_value_edited().emit(A, 1, "q", changed);
  EXPECT_TRUE(changed) << "a text row refuses edits, but an earlier success stays";
  changed = false;
  g.getModel().signal_value_edited().emit(A, 1, "q", changed);
  EXPECT_FALSE(changed);
}

// Column 2 becomes visible again and goes to the front of the sequence, ahead of the order already
// present.
TEST_F(GroupingTest, VisibilityChangesRebuildTheSequence) {
  Grouping v(4);
  v.set_sequence({3, 0, 1});
  v.visible_columns[2] = false;
  v.visible_columns[2] = true;
  v.signal_visibility_changed().emit(v.visible_columns.begin() + 2);
  EXPECT_THAT(v.get_sequence(), ElementsAre(2, 3, 0, 1));
  v.visible_columns[0] = false;
  v.visible_columns[2] = false;
  // The signal names only column 0, but every hidden column is dropped from the sequence.
  v.signal_visibility_changed().emit(v.visible_columns.begin() + 0);
  EXPECT_THAT(v.get_sequence(), ElementsAre(3, 1)) << "every hidden column leaves";
  EXPECT_EQ(v.get_shown_columns(), 2u);
}

// The current sequence is {4, 2, 0, 1, 3}, with column 1 hidden. complete_sequence appends each
// visible column that the given sequence lacks.
TEST_F(GroupingTest, CompleteSequence) {
  Grouping v(5);
  v.set_sequence({4, 2, 0, 1, 3});
  v.visible_columns[1] = false;
  struct Case {
    SimpleTreeGrouping::sequence_t seq;
    bool standard, fill_standard_order;
    std::vector<unsigned> expected;
  } cases[] = {
      {{3}, true, false, {3, 0, 2, 4}},
      {{3}, false, true, {3, 0, 2, 4}},
      {{3}, false, false, {3, 4, 2, 0}},
      {{}, false, false, {4, 2, 0, 3}},
  };
  for (Case &c : cases) {
    v.fill_standard_order = c.fill_standard_order;
    v.complete_sequence(c.seq, c.standard);
    EXPECT_EQ(std::vector<unsigned>(c.seq.begin(), c.seq.end()), c.expected);
  }
}

// Column 2 is inverted without being ranked and shows a single arrow; the ranked column shows a
// double arrow, pointing up for descending and down for ascending.
TEST_F(GroupingTest, HeaderTextShowsRankingAndInversion) {
  g.standard_properties().set_titles({"Serial", "Fastener", "Date"});
  g.inverted_columns[2] = true;
  g.set_ranking_column(1, true);
  EXPECT_EQ(g.header_text(0), "Serial");
  EXPECT_EQ(g.header_text(1), "Fastener\u21d1");
  EXPECT_EQ(g.header_text(2), "Date\u2191");
  g.set_ranking_column(0, false);
  EXPECT_EQ(g.header_text(0), "Serial\u21d3");
  // sort_arrow refuses invisible_column by an assertion that stops the program.
  EXPECT_DEATH(g.sort_arrow(invisible_column), "idx!=invisible_column");
}

// Zeroing a node's check value makes the next path lookup through it stop on an assertion.
TEST_F(GroupingTest, DamagedNodeStopsTheProgram) {
  g.getModel().replace_lines({A, B});
  Node &top = g.root_node().children.begin()->second;
  EXPECT_DEATH(
      {
        top.children.begin()->second.magic = 0;
        g.getPath(top.children.begin());
      },
      "magic==ADN_STSN_MAGIC");
}

// Properties whose column count differs from the store's are refused by an assertion.
TEST_F(GroupingTest, PropertiesOfAnotherColumnCountAreRefused) {
  SimpleTreeModel_Properties_Proxy::Standard other(4);
  EXPECT_DEATH(g.set_properties(other, false), "p.Columns\\(\\)==props->Columns\\(\\)");
}

// Appends and removals in any order keep the tree to its rules.
TEST(GroupingRandom, AppendsAndRemovalsKeepTheTreeConsistent) {
  // Three setups run in turn: the default sequence, a permuted sequence, and column 1 inverted.
  // Each has a fixed seed, so a failure repeats.
  for (unsigned sequence_kind = 0; sequence_kind < 3; ++sequence_kind) {
    Grouping g(4);
    if (sequence_kind == 1) g.set_sequence({2, 0, 3, 1});
    if (sequence_kind == 2) g.inverted_columns[1] = true;
    std::mt19937 rnd(7 + sequence_kind);
    std::vector<cH_RowDataBase> present;
    std::multiset<const RowDataBase *> expected;
    for (int step = 0; step < 600; ++step) {
      // About two thirds of the steps append a row; a removal happens only when a row is present.
      if (present.empty() || rnd() % 3) {
        std::vector<std::string> v;
        // Column c draws from c+2 letters: column 0 has only a and b, while column 3 has five
        // letters, so shared prefixes and splits at every depth are common.
        for (int c = 0; c < 4; ++c) v.push_back(std::string(1, char('a' + rnd() % (c + 2))));
        cH_RowDataBase r(new TextRow("r" + std::to_string(step), v));
        g.getModel().add_line(r);
        present.push_back(r);
        expected.insert(r.get());
      } else {
        const size_t i = rnd() % present.size();
        g.getModel().signal_line_to_remove().emit(present[i]);
        // Erasing through an iterator removes a single entry of the multiset.
        expected.erase(expected.find(present[i].get()));
        present.erase(present.begin() + long(i));
      }
      // The full consistency check runs every 50 steps and once more at the end.
      if (step % 50 == 0) check_tree(g, expected);
    }
    check_tree(g, expected);
  }
}
