#ifndef NORVANE_WIDGETS_SEARCH_ANSWER_H
#define NORVANE_WIDGETS_SEARCH_ANSWER_H

// A search combo answered from rows read one at a time: a search start opens them, each call
// delivers one row, the end of the search releases them. Shared by the cell chooser, the slot's step
// field and the five searchable fields of the infrastructure page, which keep one open search between
// them. `Rows` is whatever the owner reads its rows from (a store's statement).

#include "widgets/SearchComboContent3.h"
#include "widgets/search_protocol.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// One call of the search protocol (search_protocol.h): search_typed and search_all replace the open
// rows with open(typed) and deliver the first; search_more delivers the next; search_over releases
// them; any other context does nothing. deliver(rows) adds one row to the combo and says whether it
// found one. *more becomes 1 while a row was delivered, and is left alone otherwise.
template <class Rows>
void answer_search(std::unique_ptr<Rows> &rows, int *more, int context,
                   const std::function<std::unique_ptr<Rows>(bool typed)> &open,
                   const std::function<bool(Rows &)> &deliver) {
  switch (context) {
    case search_typed:
    case search_all:
      rows.reset();
      rows = open(context == search_typed);
      [[fallthrough]];
    case search_more:
      if (rows && deliver(*rows)) *more = 1;
      break;
    case search_over:
      rows.reset();
      break;
    default:
      break;
  }
}

// The same for a combo of ids over rows of (id, text), read by rows.next(id, text). `offered`, when
// given, holds the text of each row of the list by its id, as read: what a write that takes the
// chosen id compares with the row stored under it.
template <class Rows>
void answer_search(SearchComboContent3<int64_t> &combo, std::unique_ptr<Rows> &rows, int *more, int context,
                   const std::function<std::unique_ptr<Rows>(bool typed)> &open,
                   std::map<int64_t, std::string> *offered = nullptr) {
  answer_search<Rows>(rows, more, context, open, [&combo, offered](Rows &r) {
    int64_t id = 0;
    std::string text;
    if (!r.next(id, text)) return false;
    if (offered) {
      if (!combo.list_size()) offered->clear();
      (*offered)[id] = text;
    }
    combo.add_choice(text, id);
    return true;
  });
}

#endif
