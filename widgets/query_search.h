#ifndef NORVANE_WIDGETS_QUERY_SEARCH_H
#define NORVANE_WIDGETS_QUERY_SEARCH_H

// A search combo answered from one SQL statement: a search start opens the statement, each call
// delivers one row, the end of the search releases it. Shared by the cell chooser and the five
// searchable fields of the infrastructure page, which keep one open statement between them.

#include "FetchIStream_common.h"
#include "widgets/SearchComboContent3.h"

#include <functional>
#include <memory>
#include <string>

// Makes the statement of a search start, its parameters bound (typed: a search for the entry's text).
using SearchStatement = std::function<std::unique_ptr<Query>(bool typed)>;
// Turns one result row into one choice of the combo.
using SearchRowChoice = std::function<void(Query_Row &row)>;

// One call of the search protocol (search_protocol.h): search_typed and search_all replace an open
// statement with open(typed) and deliver its first row; search_more delivers the next row;
// search_over releases the statement; any other context does nothing. *more becomes 1 while a row
// was delivered, and is left alone otherwise.
void answer_query_search(std::unique_ptr<Query> &query, int *more, int context, const SearchStatement &open,
                         const SearchRowChoice &choose);

// The same for a combo of ids over rows of (id, text).
void answer_query_search(SearchComboContent3<int> &combo, std::unique_ptr<Query> &query, int *more, int context,
                         const SearchStatement &open);

// The pattern bound for typed text: the text as a prefix.
inline std::string prefix_pattern(const std::string &typed) { return typed + "%"; }

// The statement of a search start; for typed text its first parameter bound to the prefix pattern of
// `entry_text`. Parameters after it are the caller's to bind.
std::unique_ptr<Query> open_search(const std::string &statement, bool typed, const std::string &entry_text);

#endif
