#include "datastore/search_rows.h"

#include "FetchIStream_common.h"

SearchRows::SearchRows(const std::string &statement) : query(std::make_unique<Query>(statement)) {}
SearchRows::~SearchRows() = default;

SearchRows &SearchRows::operator<<(const std::string &parameter) {
  *query << parameter;
  return *this;
}

SearchRows &SearchRows::operator<<(int parameter) {
  *query << parameter;
  return *this;
}

bool SearchRows::next(std::string &text) {
  Query_Row row;
  if (!(*query >> row).good()) return false;
  row >> text;
  return true;
}

bool SearchRows::next(unsigned &number) {
  Query_Row row;
  if (!(*query >> row).good()) return false;
  row >> number;
  return true;
}

bool SearchRows::next(int &id, std::string &text) {
  Query_Row row;
  if (!(*query >> row).good()) return false;
  row >> id >> text;
  return true;
}

std::unique_ptr<SearchRows> open_search(const std::string &statement, bool typed, const std::string &entry_text) {
  auto rows = std::make_unique<SearchRows>(statement);
  if (typed) *rows << prefix_pattern(entry_text);
  return rows;
}
