#include "widgets/tree_view_rules.h"

namespace tree_view_rules {

Unfold unfold_step(bool has_children, unsigned childrens_deep, unsigned depth) {
  if (!has_children || childrens_deep > depth) return Unfold::skip;
  return childrens_deep < depth ? Unfold::open_and_descend : Unfold::open;
}

int data_position(int index, unsigned columns) {
  if (index < 1 || unsigned(index - 1) >= columns) return -1;
  return index - 1;
}

}  // namespace tree_view_rules
