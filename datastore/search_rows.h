#ifndef NORVANE_DATASTORE_SEARCH_ROWS_H
#define NORVANE_DATASTORE_SEARCH_ROWS_H

// The rows of one search of a searchable field: a store's search statement with its parameters,
// read a row at a time while the field asks for more. Database errors leave every function.

#include <cstdint>
#include <memory>
#include <string>

class Query;

class SearchRows {
 public:
  explicit SearchRows(const std::string &statement);
  ~SearchRows();
  SearchRows(const SearchRows &) = delete;
  SearchRows &operator=(const SearchRows &) = delete;

  // The next parameter.
  SearchRows &operator<<(const std::string &parameter);
  SearchRows &operator<<(int64_t parameter);

  // The next row: its first column, or its first two (an id and a text), or three (and a wrench's
  // serial); false after the last. A serial reads as every list reads one (read_serial): a row
  // whose serial alone is asked for and is none is passed over, a third column that is none reads 0.
  bool next(std::string &text);
  bool next(unsigned &serial);
  bool next(int64_t &id, std::string &text);
  bool next(int64_t &id, std::string &text, unsigned &serial);

 private:
  std::unique_ptr<Query> query;
};

// The escape character of the pattern bound for typed text: every `like` that takes one names it
// ("like trim(lower(?)) escape '!'"), so that what the user types is matched as typed, a "%" or "_"
// included, and never widens the search. Not the backslash: the query layer's placeholder scan takes
// a backslash in a statement as hiding the character after it.
constexpr char like_escape = '!';

// The pattern bound for typed text: the text as a prefix, each "%", "_" and escape character of it
// behind the escape character.
std::string prefix_pattern(const std::string &typed);

// The rows of a search start; for typed text the statement's first parameter is bound to the prefix
// pattern of `entry_text`. Parameters after it are the caller's to bind.
std::unique_ptr<SearchRows> open_search(const std::string &statement, bool typed, const std::string &entry_text);

#endif
