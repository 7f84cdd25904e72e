#ifndef NORVANE_TESTS_WIDGETS_TREE_TEST_ROWS_H
#define NORVANE_TESTS_WIDGETS_TREE_TEST_ROWS_H

// Rows of text cells for the tree store tests, and a compact text form of a grouping tree.

#include "widgets/SimpleTreeGrouping.h"

#include <initializer_list>
#include <string>
#include <vector>

// A row whose cells are texts; `values` may be changed in place, as an edited row is.
class TextRow : public RowDataBase {
 public:
  TextRow(std::string name_, std::vector<std::string> v) : name(std::move(name_)), values(std::move(v)) {}
  ~TextRow() override { ++destroyed; }
  cH_EntryValueBase column_value(unsigned c, const void *) const override {
    return c < values.size() ? cH_EntryValueBase(values[c]) : cH_EntryValueBase();
  }
  std::string name;
  mutable std::vector<std::string> values;
  static inline int destroyed = 0;
};

inline cH_RowDataBase text_row(const std::string &name, std::initializer_list<std::string> v) {
  return cH_RowDataBase(new TextRow(name, v));
}

inline TextRow &as_text_row(const cH_RowDataBase &r) {
  return const_cast<TextRow &>(dynamic_cast<const TextRow &>(*r));
}

// key(deep,childrens_deep)[row name]{children}
inline std::string dump(const SimpleTreeGrouping::Node &n) {
  std::string s;
  for (const auto &e : n.children) {
    if (!s.empty()) s += ' ';
    const auto &c = e.second;
    s += e.first->text() + "(" + std::to_string(c.deep) + "," + std::to_string(c.childrens_deep) + ")[" +
         dynamic_cast<const TextRow &>(*c.leafdata).name + "]";
    if (!c.children.empty()) s += "{" + dump(c) + "}";
  }
  return s;
}

#endif
