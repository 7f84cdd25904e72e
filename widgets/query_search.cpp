#include "widgets/query_search.h"

namespace {

bool deliver_row(SearchComboContent3<int> &combo, Query *query) {
  if (!query) return false;
  Query_Row row;
  if (!(*query >> row).good()) return false;
  int id = 0;
  std::string text;
  row >> id >> text;
  combo.add_choice(text, id);
  return true;
}

}  // namespace

void answer_query_search(SearchComboContent3<int> &combo, std::unique_ptr<Query> &query, int *more, int context,
                         const SearchStatement &open) {
  switch (context) {
    case search_typed:
    case search_all:
      query.reset();
      query = open(context == search_typed);
      [[fallthrough]];
    case search_more:
      if (deliver_row(combo, query.get())) *more = 1;
      break;
    case search_over:
      query.reset();
      break;
    default:
      break;
  }
}
