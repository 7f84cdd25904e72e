// The grouping tree view's rules that need no widget.

#include "widgets/tree_view_rules.h"

#include <gtest/gtest.h>

namespace {

using tree_view_rules::Unfold;

TEST(TreeViewRules, UnfoldOpensNodesWithinTheDepthAndWalksBelowThoseAboveIt) {
  struct Case {
    bool has_children;
    unsigned childrens_deep, depth;
    Unfold want;
  } cases[] = {
      {false, 0, 3, Unfold::skip},            // a leaf
      {true, 1, 0, Unfold::skip},             // depth 0 opens nothing
      {true, 1, 1, Unfold::open},             // at the depth: no deeper
      {true, 1, 2, Unfold::open_and_descend}, // above it: children too
      {true, 3, 2, Unfold::skip},             // beyond it
      {true, 4000000000u, 5, Unfold::skip},   // unsigned throughout
  };
  for (const Case &c : cases)
    EXPECT_EQ(tree_view_rules::unfold_step(c.has_children, c.childrens_deep, c.depth), c.want)
        << c.has_children << "," << c.childrens_deep << "," << c.depth;
}

TEST(TreeViewRules, ViewColumnsBeyondTheExpanderColumnShowDisplayPositions) {
  EXPECT_EQ(tree_view_rules::data_position(0, 3), -1);
  EXPECT_EQ(tree_view_rules::data_position(-1, 3), -1);
  EXPECT_EQ(tree_view_rules::data_position(1, 3), 0);
  EXPECT_EQ(tree_view_rules::data_position(3, 3), 2);
  EXPECT_EQ(tree_view_rules::data_position(4, 3), -1);
  EXPECT_EQ(tree_view_rules::data_position(1, 0), -1);
}

}  // namespace
