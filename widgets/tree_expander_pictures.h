#ifndef NORVANE_WIDGETS_TREE_EXPANDER_PICTURES_H
#define NORVANE_WIDGETS_TREE_EXPANDER_PICTURES_H

// The two expander pictures of every grouping tree view, decoded from the embedded PNG files on
// first use and kept for the life of the process. Needs no display.

#include <gdkmm/pixbuf.h>

namespace tree_expander {

// The minus picture for an unfolded node, else the plus picture.
const Glib::RefPtr<Gdk::Pixbuf> &picture(bool expanded);

}  // namespace tree_expander

#endif
