#ifndef NORVANE_WIDGETS_POPUP_PLACEMENT_H
#define NORVANE_WIDGETS_POPUP_PLACEMENT_H

// Where the calendar popup of a date field opens, in screen coordinates.

struct PopupPlacement {
  int x, y, width, height;
};

// owner_x, owner_y: the field's top-left corner; span: from the field's left edge to the right
// edge of its popup button; (width, height): the popup's requested size. The popup opens below
// the field, at least as wide as the span; a wider one has its right edge under the button's
// right edge when the screen has room on the left. Where it would reach the screen's bottom it
// opens above the field.
PopupPlacement place_date_popup(int owner_x, int owner_y, int owner_height, int span, int screen_height, int width,
                                int height);

#endif
