#ifndef ARDELNIX_MISC_ENTRYVALUEINTSTRING_H
#define ARDELNIX_MISC_ENTRYVALUEINTSTRING_H

#include "Misc/EntryValueBase.h"

// A text with an integer. From an int: its decimal text (-1 stays "no integer"). From a text: the
// text unchanged, and the number it begins with when, after white space, a digit comes first;
// else -1 ("-5", "+5", "abc" and "" have no integer, "  42x" has 42).
class EntryValueIntString : public EntryValueBase {
public:
  explicit EntryValueIntString(int v);
  explicit EntryValueIntString(const std::string &s);

  std::string text() const override { return text_; }
  int int_value() const override { return int_; }
  double double_value() const override { return int_; }
  bool bool_value() const override { return text_ == "t"; }
  // The base rules; between two of this class without copying the texts (a list's grouping
  // compares cells many times per row).
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;

private:
  int int_;
  std::string text_;
};

#endif
