/*
 * Answers the search protocol from a Query. open_search builds the statement and binds the typed
 * prefix. answer_query_search keeps one Query open across calls and reads one row per call.
 */
#include "widgets/query_search.h"

std::unique_ptr<Query> open_search(const std::string &statement, bool typed, const std::string &entry_text) {
  auto query = std::make_unique<Query>(statement);
  if (typed) *query << prefix_pattern(entry_text);
  return query;
}

void answer_query_search(std::unique_ptr<Query> &query, int *more, int context, const SearchStatement &open,
                         const SearchRowChoice &choose) {
  switch (context) {
    case search_typed:
    case search_all:
      query.reset();
      // The old statement is released before open runs, so only one is ever open.
      query = open(context == search_typed);
      [[fallthrough]];
    case search_more: {
      if (!query) break;
      Query_Row row;
      // On a failed read *more is left as the caller set it, and the protocol stops asking.
      if (!(*query >> row).good()) break;
      choose(row);
      *more = 1;
      break;
    }
    case search_over:
      query.reset();
      break;
    default:
      break;
  }
}

void answer_query_search(SearchComboContent3<int> &combo, std::unique_ptr<Query> &query, int *more, int context,
                         const SearchStatement &open) {
  answer_query_search(query, more, context, open, [&combo](Query_Row &row) {
    int id = 0;
    std::string text;
    // Each row is read as id and then text, in that column order.
    row >> id >> text;
    combo.add_choice(text, id);
  });
}
