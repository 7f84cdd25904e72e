/*
 * Derives the calendar popup's rectangle from the field's position, its span and the requested
 * popup size.
 */
#include "widgets/popup_placement.h"

PopupPlacement place_date_popup(int owner_x, int owner_y, int owner_height, int span, int screen_height, int width,
                                int height) {
  PopupPlacement p{owner_x, owner_y + owner_height, width, height};
  // Width 200, span 120, owner_x 500: x becomes 420, so both right edges meet at 620.
  if (p.width < span)
    p.width = span;
  else if (p.width > span && owner_x >= p.width - span)
    p.x = owner_x - (p.width - span);
  if (p.y + p.height >= screen_height) p.y = owner_y - p.height;
  return p;
}
