#ifndef NORVANE_WIDGETS_TREE_VIEW_RULES_H
#define NORVANE_WIDGETS_TREE_VIEW_RULES_H

// Rules of the grouping tree view that need no widget.

#include <cstddef>
#include <deque>
#include <string>

namespace tree_view_rules {

// What unfolding to a depth does with one child: a leaf, or a node whose children differ beyond
// the depth, stays folded; a node within it opens, and one above it also has its children walked.
enum class Unfold { skip, open, open_and_descend };
Unfold unfold_step(bool has_children, unsigned childrens_deep, unsigned depth);

// The display position that view column `index` shows, or -1: view column 0 is the narrow
// expander column, and a column at or beyond `columns` data columns shows none.
int data_position(int index, unsigned columns);

// A click on the header of data column `column` while the user picks a new column order:
// a column not picked yet is appended to `picked` (numbered, or applied once every shown column
// is picked); the latest pick clicked again applies; an earlier pick cancels. Only the first
// case changes `picked`.
enum class Pick { numbered, apply, cancel };
Pick pick_column(std::deque<unsigned> &picked, unsigned column, unsigned shown_columns);

// The header of the k-th pick: "(k)" in place of the title's first three characters (UTF-8
// characters, not bytes); a title of three or fewer shows the number alone.
std::string numbered_title(unsigned k, const std::string &title);

// What a cell lays out of a text of `length` bytes: no cell is wider than the window system's
// 32767 pixels, while laying out a name of a megabyte that another program stored took the toolkit
// a second at every measure and draw of its list. The bytes shown: all of a text up to the bound,
// else the longest run of whole UTF-8 characters within it, which the cell follows with an ellipsis.
// The list itself, its export and its search keep the whole text.
constexpr std::size_t cell_text_bound = 4096;
std::size_t shown_cell_bytes(const char *text, std::size_t length);

}  // namespace tree_view_rules

#endif
