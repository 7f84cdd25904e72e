#ifndef NORVANE_WIDGETS_TREE_EXPANDER_GEOMETRY_H
#define NORVANE_WIDGETS_TREE_EXPANDER_GEOMETRY_H

// Where the tree view's own expander goes: a node draws a 9x9 picture at the left of the cell in
// which its children start to differ, and the cell's content moves right to make room.

#include <string>

namespace tree_expander {

const int picture_size = 9;

// A rectangle as the toolkit gives cell areas.
struct Box {
  int x, y, width, height;
};

// The first data column never has one, and a leaf (childrens_deep 0) none at all.
bool is_expander_cell(unsigned position, unsigned childrens_deep);
// How far the content moves right: the picture with a margin of xpad on each side and 2 pixels.
int indent(int xpad);
// The size request of an expander cell from the plain content's; either may be null.
void grow_size(int xpad, int ypad, int *width, int *height);
// The picture's top for a cell of height H at cell_y.
int picture_top(int cell_y, int cell_height, int ypad);
// Moves a rectangle that starts left of `left` to start there, narrower by as much.
void clip_left(Box &box, int left);
// The count shown in a text column's expander cell: "[12]".
std::string count_text(unsigned children);

}  // namespace tree_expander

#endif
