#ifndef ARDELNIX_PARAMLIST_H
#define ARDELNIX_PARAMLIST_H

#include <cstdint>
#include <string>
#include <vector>

// The values bound to a statement, in binding order, each as its text and a PostgreSQL type code
// (the code only decides whether the text is quoted in the statement). A list of a Query expects
// exactly its placeholder count; a list made on its own takes any number and is later appended to a
// query in one go.
//
// Binders of other types (dates, points in time) are free functions
//   ParamList &operator<<(ParamList &, const T &)
// built on add() and add_null().
class ParamList {
public:
  // A NULL of the given type code: 23 for a number, 25 for a text, 700 for a floating-point value.
  struct null {
    explicit null(int c) : code(c) {}
    int code;
  };

  ParamList() = default;

  // Throws ("", -201, "too many arguments") when no value is expected any more; nothing is added then.
  ParamList &add(const std::string &text, int type_code);
  ParamList &add_null(int type_code);
  // Each value of the other list in order, counted against this list.
  ParamList &append(const ParamList &other);

  ParamList &operator<<(int v);
  ParamList &operator<<(std::int64_t v);
  ParamList &operator<<(unsigned long v);
  ParamList &operator<<(double v); // six significant digits
  ParamList &operator<<(const std::string &v);
  // Without this a string literal would pick a numeric binder.
  ParamList &operator<<(const char *v) { return *this << std::string(v); }
  ParamList &operator<<(null n) { return add_null(n.code); }
  ParamList &operator<<(const ParamList &other) { return append(other); }

  // Values still to bind: the placeholder count at first in a Query, -1 downwards in a free list.
  int Needed() const { return needed_; }
  void SetNeeded(int n) { needed_ = n; }

  size_t size() const { return texts_.size(); }
  const std::string &Text(size_t i) const { return texts_[i]; }
  int TypeCode(size_t i) const { return type_codes_[i]; }
  bool IsNull(size_t i) const { return is_null_[i]; }

  // The value as it goes into the statement text: null, 'quoted' or bare by its type code.
  // An unknown code is quoted after a warning on standard error.
  std::string SqlText(size_t i) const;

private:
  ParamList &push(const std::string &text, int type_code, bool is_null);

  int needed_ = -1;
  std::vector<int> type_codes_;
  std::vector<std::string> texts_;
  std::vector<bool> is_null_;
};

#endif
