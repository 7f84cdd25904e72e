#ifndef NORVANE_WIDGETS_QUERY_SEARCH_H
#define NORVANE_WIDGETS_QUERY_SEARCH_H

// A search combo of ids answered from one SQL statement whose rows are (id, text): a search start
// opens the statement, each call delivers one row, the end of the search releases it. Shared by the
// choosers of cells, process steps and wrenches.

#include "FetchIStream_common.h"
#include "widgets/SearchComboContent3.h"

#include <functional>
#include <memory>
#include <string>

// Makes the statement of a search start, its parameters bound (typed: a search for the entry's text).
using SearchStatement = std::function<std::unique_ptr<Query>(bool typed)>;

// One call of the search protocol (search_protocol.h): search_typed and search_all replace an open
// statement with open(typed) and deliver its first row; search_more delivers the next row;
// search_over releases the statement. *more becomes 1 while a row was delivered.
void answer_query_search(SearchComboContent3<int> &combo, std::unique_ptr<Query> &query, int *more, int context,
                         const SearchStatement &open);

// The pattern bound for typed text: the text as a prefix.
inline std::string prefix_pattern(const std::string &typed) { return typed + "%"; }

#endif
