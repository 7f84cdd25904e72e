#ifndef ARDELNIX_MISC_ENTRYVALUEINTSTRING_H
#define ARDELNIX_MISC_ENTRYVALUEINTSTRING_H

#include "Misc/EntryValueBase.h"

#include <cstdint>

// A text with an integer, held at the width of SQLite's integers (row ids). From an integer: its
// decimal text (-1 stays "no integer"). From a text: the text unchanged, and the number it begins
// with when, after white space, a digit comes first; else -1 ("-5", "+5", "abc" and "" have no
// integer, "  42x" has 42). Between two cells of this class the whole integer decides; where only an
// int is asked for, one beyond 32 bits gives -1 and its text decides, as for no integer.
class EntryValueIntString : public EntryValueBase {
public:
  explicit EntryValueIntString(std::int64_t v);
  explicit EntryValueIntString(const std::string &s);

  std::string text() const override { return text_; }
  int int_value() const override { return int_ == int(int_) ? int(int_) : -1; }
  double double_value() const override { return double(int_); }
  bool bool_value() const override { return text_ == "t"; }
  // The base rules; between two of this class without copying the texts (a list's grouping
  // compares cells many times per row).
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;

private:
  std::int64_t int_;
  std::string text_;
};

#endif
