#include "datastore/search_rows.h"

#include "datastore/row_columns.h"

SearchRows::SearchRows(const std::string &statement) : query(std::make_unique<Query>(statement)) {}
SearchRows::~SearchRows() = default;

SearchRows &SearchRows::operator<<(const std::string &parameter) {
  *query << parameter;
  return *this;
}

SearchRows &SearchRows::operator<<(int64_t parameter) {
  *query << parameter;
  return *this;
}

namespace {

// The next row's first columns into `values`; false after the last row.
template <class... T>
bool read_next(Query &query, T &...values) {
  Query_Row row;
  if (!(query >> row).good()) return false;
  read_columns(row, values...);
  return true;
}

}  // namespace

bool SearchRows::next(std::string &text) { return read_next(*query, text); }
bool SearchRows::next(unsigned &number) {
  // A stored value that is no serial cannot be chosen as one.
  for (Query_Row row; (*query >> row).good();)
    if (const std::optional<uint32_t> serial = read_serial(row)) {
      number = *serial;
      return true;
    }
  return false;
}
bool SearchRows::next(int64_t &id, std::string &text) { return read_next(*query, id, text); }
bool SearchRows::next(int64_t &id, std::string &text, unsigned &number) {
  Query_Row row;
  if (!(*query >> row).good()) return false;
  read_columns(row, id, text);
  // 0 where it is none, as the placed wrench's list reads it: the two compare alike.
  number = read_serial(row).value_or(0);
  return true;
}

std::string prefix_pattern(const std::string &typed) {
  std::string pattern;
  for (const char c : typed) {
    if (c == '%' || c == '_' || c == like_escape) pattern += like_escape;
    pattern += c;
  }
  return pattern + "%";
}

std::unique_ptr<SearchRows> open_search(const std::string &statement, bool typed, const std::string &entry_text) {
  auto rows = std::make_unique<SearchRows>(statement);
  if (typed) *rows << prefix_pattern(entry_text);
  return rows;
}
