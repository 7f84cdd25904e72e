// The grouping tree view's rules that need no widget.

#include "widgets/tree_view_rules.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using tree_view_rules::Pick;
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

TEST(TreeViewRules, HeaderClicksPickNumberApplyOrCancel) {
  struct Case {
    const char *what;
    std::deque<unsigned> picked;
    unsigned column, shown;
    Pick want;
    std::deque<unsigned> after;
  } cases[] = {
      {"first pick", {}, 2, 4, Pick::numbered, {2}},
      // Not applied at once, although the new pick is the latest now.
      {"second pick", {2}, 1, 4, Pick::numbered, {2, 1}},
      {"latest again", {2, 1}, 1, 4, Pick::apply, {2, 1}},
      {"earlier again", {0, 1}, 0, 4, Pick::cancel, {0, 1}},
      {"every shown column", {3, 0, 2}, 1, 4, Pick::apply, {3, 0, 2, 1}},
      {"one shown column", {}, 5, 1, Pick::apply, {5}},
  };
  for (Case &c : cases) {
    EXPECT_EQ(tree_view_rules::pick_column(c.picked, c.column, c.shown), c.want) << c.what;
    EXPECT_EQ(c.picked, c.after) << c.what;
  }
}

TEST(TreeViewRules, NumberedTitlesReplaceThreeCharactersNotBytes) {
  struct Case {
    unsigned k;
    const char *title, *want;
  } cases[] = {
      {1, "Torque", "(1)que"},
      {1, "ID", "(1)"},
      {1, "", "(1)"},
      {3, "Abc", "(3)"},
      {2, "Gr\u00f6\u00dfe", "(2)\u00dfe"},  // "Größe": the umlaut is one character of two bytes
      {10, "Serial", "(10)ial"},
      {4, "\u21d1\u21d1\u21d1x\u21d1", "(4)x\u21d1"},  // three-byte characters, the arrow kept
  };
  for (const Case &c : cases) EXPECT_EQ(tree_view_rules::numbered_title(c.k, c.title), c.want) << c.title;
}

// A cell lays out at most the bound, cut between whole characters: a cut inside a character would
// hand the toolkit a text that is no UTF-8.
TEST(TreeViewRules, ACellShowsALongTextCutBetweenWholeCharacters) {
  const std::size_t bound = tree_view_rules::cell_text_bound;
  struct Case {
    const char *what;
    std::string text;
    std::size_t want;
  } cases[] = {
      {"empty", "", 0},
      {"short", "Name", 4},
      {"at the bound", std::string(bound, 'a'), bound},
      {"one past", std::string(bound + 1, 'a'), bound},
      {"a megabyte", std::string(1 << 20, 'N'), bound},
      // The bound falls after the first byte of the two of an umlaut, and inside an arrow of three.
      {"umlaut across", std::string(bound - 1, 'a') + "\u00f6b", bound - 1},
      {"umlaut ends at", std::string(bound - 2, 'a') + "\u00f6b", bound},
      {"arrow across", std::string(bound - 2, 'a') + "\u21d1b", bound - 2},
  };
  for (const Case &c : cases) {
    const std::size_t shown = tree_view_rules::shown_cell_bytes(c.text.data(), c.text.size());
    EXPECT_EQ(shown, c.want) << c.what;
    if (shown < c.text.size()) {
      EXPECT_NE(static_cast<unsigned char>(c.text[shown]) & 0xC0, 0x80u) << c.what << ": cut inside a character";
    }
  }
}

}  // namespace

