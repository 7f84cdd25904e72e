/*
 * Widget-free arithmetic for placing a tree view's expander picture in its cell and enlarging the
 * cell to hold it.
 */
#include "widgets/tree_expander_geometry.h"

namespace tree_expander {

bool is_expander_cell(unsigned position, unsigned childrens_deep) {
  return position != 0 && childrens_deep == position;
}

// Example: xpad 2 gives 4 + 11 = 15 pixels.
int indent(int xpad) { return 2 * xpad + 11; }

void grow_size(int xpad, int ypad, int *width, int *height) {
  if (width) *width += indent(xpad);
  // Compared unsigned, as the toolkit's sizes are: a negative height is left alone.
  const int least = 2 * ypad + picture_size;
  if (height && unsigned(*height) < unsigned(least)) *height = least;
}

// Centres the 9-pixel picture vertically. Example: cell_y 10, height 20, ypad 1 gives 10 + 10 - 4
// + 1 = 17.
int picture_top(int cell_y, int cell_height, int ypad) { return cell_y + cell_height / 2 - 4 + ypad; }

void clip_left(Box &box, int left) {
  if (box.x >= left) return;
  // Example: x 5, width 30, left 12 gives x 12, width 23.
  box.width -= left - box.x;
  box.x = left;
}

std::string count_text(unsigned children) { return "[" + std::to_string(children) + "]"; }

}  // namespace tree_expander
