#ifndef NORVANE_WIDGETS_SEARCH_PROTOCOL_H
#define NORVANE_WIDGETS_SEARCH_PROTOCOL_H

// The handshake in which a search combo asks its owner for the rows of its choice list.
// The owner's handler gets (int *continue, int context) and adds rows in any call; it sets
// *continue to non-zero to be called again with search_more.

#include <sigc++/signal.h>

#include <functional>

enum search_context {
  search_more = 0,   // deliver more rows
  search_typed = 1,  // start a search for the entry's text
  search_over = 2,   // the search is over: release what it holds (always comes)
  search_all = 3     // start a search for the whole list
};

typedef sigc::signal<void, int *, int> search_request_t;

// Empties the list (clear_list), then asks for the whole list when list_all is set, else for the
// typed text, clears list_all, asks for more rows while the owner wants to go on, and closes the
// search. Without a handler it only empties the list.
void run_search_protocol(const std::function<void()> &clear_list, const search_request_t &request, bool &list_all);

#endif
