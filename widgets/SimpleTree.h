#ifndef NORVANE_WIDGETS_SIMPLETREE_H
#define NORVANE_WIDGETS_SIMPLETREE_H

// The grouping list widget of every list of the program: SimpleTree_Basic with the table export
// and the selection of rows that pass a test.

#include "widgets/SimpleTree_Basic.h"

class SimpleTree : public SimpleTree_Basic {
 public:
  typedef SimpleTreeGrouping::iterator iterator;

  explicit SimpleTree(unsigned columns) : SimpleTree_Basic(columns) {}

  void export_xls() override;
  void export_csv() override;

  // Walks the store's nodes in [first, last) in display order: every leaf whose row passes
  // test(row, arg) is opened to and selected; a node's children are walked likewise. first_only
  // ends the walk of the sibling range in which a match was found; the enclosing ranges go on.
  // The existing selection stays.
  template <class Test, class Arg>
  void select_matching(iterator first, iterator last, Test test, const Arg &arg, bool first_only);
  // The same below a node of the store (its root for the whole tree).
  template <class Test, class Arg>
  void select_matching(const SimpleTreeGrouping::Node &node, Test test, const Arg &arg, bool first_only);
};

template <class Test, class Arg>
void SimpleTree::select_matching(iterator first, iterator last, Test test, const Arg &arg, bool first_only) {
  for (iterator it = first; it != last; ++it) {
    SimpleTreeGrouping::Node &node = it->second;
    if (node.childrens_deep == 0) {
      if (!test(node.leafdata, arg)) continue;
      const Gtk::TreeModel::Path path = store->getPath(it);
      expand_to_path(path);
      get_selection()->select(path);
      if (first_only) return;
    } else if (!node.children.empty()) {
      select_matching(node.children.begin(), node.children.end(), test, arg, first_only);
    }
  }
}

template <class Test, class Arg>
void SimpleTree::select_matching(const SimpleTreeGrouping::Node &node, Test test, const Arg &arg, bool first_only) {
  // The store hands out its nodes read-only; the walk changes none, it only needs entries that
  // name a path.
  SimpleTreeGrouping::Children &children = const_cast<SimpleTreeGrouping::Children &>(node.children);
  select_matching(children.begin(), children.end(), test, arg, first_only);
}

#endif
