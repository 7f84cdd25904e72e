/*
 * Drives one search over the request signal from its start to search_over, which is sent even when
 * no rows came.
 */
#include "widgets/search_protocol.h"

void run_search_protocol(const std::function<void()> &clear_list, const search_request_t &request, bool &list_all) {
  clear_list();
  int more = 0;
  request.emit(&more, list_all ? search_all : search_typed);
  list_all = false;
  while (more) {
    more = 0;
    request.emit(&more, search_more);
  }
  request.emit(&more, search_over);
}
