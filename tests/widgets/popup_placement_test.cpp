// Where the date field's calendar popup opens, without a display.

#include "widgets/popup_placement.h"

#include <gtest/gtest.h>

namespace {

// A field at (owner_x, owner_y), 30 high, 200 from its left edge to its button's right edge, on a
// screen 1024 high.
PopupPlacement place(int owner_x, int owner_y, int width, int height) {
  return place_date_popup(owner_x, owner_y, 30, 200, 1024, width, height);
}

}  // namespace

TEST(DatePopupPlacement, OpensBelowTheFieldFittedToTheButton) {
  const struct {
    const char *what;
    int owner_x, owner_y, width, height;
    PopupPlacement expected;
  } cases[] = {
      {"wider, room on the left: right edge at the button's", 500, 100, 300, 180, {400, 130, 300, 180}},
      {"wider, exactly enough room", 100, 100, 300, 180, {0, 130, 300, 180}},
      {"wider, no room on the left: at the field's left edge", 99, 100, 300, 180, {99, 130, 300, 180}},
      {"narrower: widened to the span", 500, 100, 150, 180, {500, 130, 200, 180}},
      {"as wide as the span", 500, 100, 200, 180, {500, 130, 200, 180}},
      {"reaching the bottom: above the field", 500, 820, 300, 180, {400, 640, 300, 180}},
      {"ending just above the bottom: below", 500, 813, 150, 180, {500, 843, 200, 180}},
      {"ending at the bottom exactly: above", 500, 814, 150, 180, {500, 634, 200, 180}},
  };
  for (const auto &c : cases) {
    const PopupPlacement p = place(c.owner_x, c.owner_y, c.width, c.height);
    EXPECT_EQ(p.x, c.expected.x) << c.what;
    EXPECT_EQ(p.y, c.expected.y) << c.what;
    EXPECT_EQ(p.width, c.expected.width) << c.what;
    EXPECT_EQ(p.height, c.expected.height) << c.what;
  }
}
