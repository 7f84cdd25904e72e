#ifndef NORVANE_WIDGETS_TREE_VIEW_RULES_H
#define NORVANE_WIDGETS_TREE_VIEW_RULES_H

// Rules of the grouping tree view that need no widget.

namespace tree_view_rules {

// What unfolding to a depth does with one child: a leaf, or a node whose children differ beyond
// the depth, stays folded; a node within it opens, and one above it also has its children walked.
enum class Unfold { skip, open, open_and_descend };
Unfold unfold_step(bool has_children, unsigned childrens_deep, unsigned depth);

// The display position that view column `index` shows, or -1: view column 0 is the narrow
// expander column, and a column at or beyond `columns` data columns shows none.
int data_position(int index, unsigned columns);

}  // namespace tree_view_rules

#endif
