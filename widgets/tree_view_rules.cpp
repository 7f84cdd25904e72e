/*
 * Small decisions of the grouping tree view that need no widget: how unfolding walks nodes, which
 * data column a view column shows, how header clicks build a new order, and how titles and cell
 * texts are cut at UTF-8 character boundaries.
 */
#include "widgets/tree_view_rules.h"

#include "auto_conversion.h"

#include <algorithm>

namespace tree_view_rules {

Unfold unfold_step(bool has_children, unsigned childrens_deep, unsigned depth) {
  // Example at depth 2: childrens_deep 3 skips, 2 opens, and 1 opens and descends.
  if (!has_children || childrens_deep > depth) return Unfold::skip;
  return childrens_deep < depth ? Unfold::open_and_descend : Unfold::open;
}

int data_position(int index, unsigned columns) {
  // Example with 5 columns: index 0 gives -1, index 5 gives 4, and index 6 gives -1.
  if (index < 1 || unsigned(index - 1) >= columns) return -1;
  return index - 1;
}

Pick pick_column(std::deque<unsigned> &picked, unsigned column, unsigned shown_columns) {
  const auto found = std::find(picked.begin(), picked.end(), column);
  if (found == picked.end()) {
    picked.push_back(column);
    return picked.size() == shown_columns ? Pick::apply : Pick::numbered;
  }
  // Example: with picked {4, 1, 7}, clicking 7 applies and clicking 4 or 1 cancels.
  return found + 1 == picked.end() ? Pick::apply : Pick::cancel;
}

std::string numbered_title(unsigned k, const std::string &title) {
  size_t from = 0;
  // Past three lead bytes and the continuation bytes that follow each.
  for (int characters = 0; characters < 3 && from < title.size(); ++characters) {
    ++from;
    while (from < title.size() && (static_cast<unsigned char>(title[from]) & 0xC0) == 0x80) ++from;
  }
  return "(" + int_text(int(k)) + ")" + title.substr(from);
}

std::size_t shown_cell_bytes(const char *text, std::size_t length) {
  if (length <= cell_text_bound) return length;
  std::size_t cut = cell_text_bound;
  // Back over the continuation bytes of a character the bound falls inside.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace tree_view_rules
