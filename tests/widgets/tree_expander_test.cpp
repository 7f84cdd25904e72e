// The expander cell's rules and pictures, without a display.

#include "widgets/tree_expander_geometry.h"
#include "widgets/tree_expander_pictures.h"

#include <gtest/gtest.h>
#include <glibmm/init.h>
#include <gtkmm/main.h>

#include <string>
#include <vector>

namespace {

// A cell holds the expander only where its position equals the node's childrens_deep and is above
// 0: (2,2) and (1,1) pass, while (0,0), (2,3) and (2,0) do not.
TEST(TreeExpanderGeometry, OnlyANodesOwnColumnBeyondTheFirstHasTheExpander) {
  struct Case {
    unsigned position, childrens_deep;
    bool expander;
  } cases[] = {{0, 0, false}, {0, 1, false}, {2, 2, true}, {2, 0, false}, {2, 3, false}, {1, 1, true}};
  for (const Case &c : cases)
    EXPECT_EQ(tree_expander::is_expander_cell(c.position, c.childrens_deep), c.expander)
        << c.position << "," << c.childrens_deep;
}

TEST(TreeExpanderGeometry, SizeGrowsByThePictureAndItsMargins) {
  struct Case {
    int xpad, ypad, width, height, want_width, want_height;
  } cases[] = {
      {2, 2, 40, 10, 40 + 15, 13},  // lower than 2*ypad+9: raised
      {2, 2, 40, 20, 55, 20},       // high enough: kept
      {0, 0, 0, 9, 11, 9},          // exactly the picture
      {1, 3, 5, -1, 18, -1},        // compared unsigned: -1 is no small height
  };
  // In every case the width grows by 2*xpad + 11, so 40 becomes 55 with xpad 2. The height is
  // raised to 2*ypad + 9 only when it is lower: 10 becomes 13, and 20 stays.
  for (const Case &c : cases) {
    int w = c.width, h = c.height;
    tree_expander::grow_size(c.xpad, c.ypad, &w, &h);
    EXPECT_EQ(w, c.want_width) << c.xpad << "," << c.ypad;
    EXPECT_EQ(h, c.want_height) << c.xpad << "," << c.ypad;
  }
  // Only what was asked for is touched.
  int h = 3;
  // A null width pointer leaves the width alone while the height is still raised, here from 3 to
  // 13.
  tree_expander::grow_size(2, 2, nullptr, &h);
  EXPECT_EQ(h, 13);
  int w = 3;
  // With a null height pointer, a width of 3 grows by 2*2 + 11 to 18.
  tree_expander::grow_size(2, 2, &w, nullptr);
  EXPECT_EQ(w, 18);
}

TEST(TreeExpanderGeometry, PictureIsCentredWithTheVerticalMargin) {
  // All four cases fit top + ypad + H/2 - 4; for this one, 0 + 2 + 10 - 4 = 8.
  EXPECT_EQ(tree_expander::picture_top(0, 20, 2), 8);
  EXPECT_EQ(tree_expander::picture_top(100, 20, 2), 108);
  EXPECT_EQ(tree_expander::picture_top(0, 21, 0), 6);  // H/2 rounds down
  EXPECT_EQ(tree_expander::picture_top(10, 9, 0), 10);
}

// A box starting left of `left` is moved to it and loses the difference from its width: x 0
// becomes 15 and width 100 becomes 85. A box at or right of `left` is kept as it is.
TEST(TreeExpanderGeometry, OnlyRectanglesStartingLeftOfTheMovedCellAreClipped) {
  struct Case {
    tree_expander::Box box;
    int left;
    tree_expander::Box want;
  } cases[] = {
      {{0, 5, 100, 20}, 15, {15, 5, 85, 20}},
      {{15, 5, 100, 20}, 15, {15, 5, 100, 20}},
      {{40, 5, 10, 20}, 15, {40, 5, 10, 20}},
      {{14, 0, 1, 1}, 15, {15, 0, 0, 1}},
  };
  // The reference is non-const because clip_left changes the box in place, and the fields are then
  // compared one by one.
  for (Case &c : cases) {
    tree_expander::clip_left(c.box, c.left);
    EXPECT_EQ(c.box.x, c.want.x);
    EXPECT_EQ(c.box.y, c.want.y);
    EXPECT_EQ(c.box.width, c.want.width);
    EXPECT_EQ(c.box.height, c.want.height);
  }
}

TEST(TreeExpanderGeometry, CountText) {
  EXPECT_EQ(tree_expander::count_text(12), "[12]");
  EXPECT_EQ(tree_expander::count_text(3), "[3]");
}

// The picture as rows of '#' (the colour) and '.' (black); anything else shows as '?'.
std::vector<std::string> rows_of(const Glib::RefPtr<Gdk::Pixbuf> &p, const guint8 colour[3]) {
  std::vector<std::string> rows;
  const int channels = p->get_n_channels();
  for (int y = 0; y < p->get_height(); ++y) {
    std::string row;
    // Each row starts at y times the rowstride, not y * width * channels, because a pixbuf's rows
    // may be padded.
    const guint8 *line = p->get_pixels() + y * p->get_rowstride();
    for (int x = 0; x < p->get_width(); ++x) {
      const guint8 *px = line + x * channels;
      const bool black = px[0] == 0 && px[1] == 0 && px[2] == 0;
      const bool coloured = px[0] == colour[0] && px[1] == colour[1] && px[2] == colour[2];
      const bool opaque = !p->get_has_alpha() || px[3] == 255;
      // Transparency is tested first, so a pixel that is not fully opaque shows as '?' whatever
      // its colour.
      row += !opaque ? '?' : black ? '.' : coloured ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(TreeExpanderPictures, DecodeToThePlusAndTheMinus) {
  // The toolkit is initialised before any pixbuf is decoded, with no display needed.
  Glib::init();
  Gtk::Main::init_gtkmm_internals();
  const guint8 red[3] = {0xF8, 0, 0}, green[3] = {0, 0xFC, 0};
  // picture(false) is the plus and picture(true) the minus, as the expected rows below show.
  const auto &plus = tree_expander::picture(false);
  const auto &minus = tree_expander::picture(true);
  // ASSERT stops the test here, so a null picture is never dereferenced below.
  ASSERT_TRUE(plus && minus);
  EXPECT_EQ(plus->get_width(), 9);
  EXPECT_EQ(minus->get_height(), 9);
  EXPECT_EQ(rows_of(plus, red), (std::vector<std::string>{".........", ".#######.", ".###.###.", ".###.###.",
                                                           ".#.....#.", ".###.###.", ".###.###.", ".#######.",
                                                           "........."}));
  EXPECT_EQ(rows_of(minus, green), (std::vector<std::string>{".........", ".#######.", ".#######.", ".#######.",
                                                              ".#.....#.", ".#######.", ".#######.", ".#######.",
                                                              "........."}));
  // Decoded once for the process.
  EXPECT_EQ(tree_expander::picture(false).operator->(), plus.operator->());
}

}  // namespace
