#include "rules/own_write_lists.h"

#include <algorithm>

namespace {

using R = StoredRows;

struct ListReads {
  ShownList list;
  // Rows the list shows or counts one by one: a row added shows in it.
  StoredRowSet listed;
  // Rows it reads only where a row of its own names them (a join): a row added shows nowhere until
  // one names it, a row changed or deleted does.
  StoredRowSet named;
  // Cut to the connected wrench's range or to its results.
  bool of_the_wrench;
};

// What each list's statement reads.
const ListReads list_reads[] = {
    {ShownList::fasteners, stored_rows({R::fastener, R::step, R::result}), {}, true},
    // Steps count only while their fastener is not deleted, and lie in the connected wrench's range.
    {ShownList::library_sequences, stored_rows({R::sequence, R::step}), stored_rows({R::fastener}), true},
    {ShownList::library_entries, stored_rows({R::sequence, R::step, R::fastener}), {}, true},
    {ShownList::results, stored_rows({R::result}), stored_rows({R::fastener, R::sequence, R::assembly_object}), true},
    {ShownList::setup_process_steps, stored_rows({R::process_step}),
     stored_rows({R::sequence, R::placed_wrench, R::cell}), false},
    // The terminals are settings of user 0.
    {ShownList::setup_terminals, stored_rows({R::setting}), stored_rows({R::cell}), false},
    {ShownList::setup_wrenches, stored_rows({R::placed_wrench}), stored_rows({R::cell}), false},
};

}  // namespace

std::vector<ShownList> lists_to_refill(const OwnWrite &write) {
  std::vector<ShownList> lists;
  for (const ListReads &l : list_reads)
    if (write.unknown || (l.listed & (write.added | write.changed)).any() || (l.named & write.changed).any())
      lists.push_back(l.list);
  return lists;
}

std::vector<ShownList> lists_showing(StoredRows rows) {
  OwnWrite changed;
  changed.changed = stored_rows({rows});
  return lists_to_refill(changed);
}

std::vector<ShownList> lists_of_the_wrench() {
  std::vector<ShownList> lists;
  for (const ListReads &l : list_reads)
    if (l.of_the_wrench) lists.push_back(l.list);
  return lists;
}

std::vector<ShownList> every_shown_list() {
  std::vector<ShownList> lists;
  for (const ListReads &l : list_reads) lists.push_back(l.list);
  return lists;
}

std::vector<ShownList> both_lists(const std::vector<ShownList> &a, const std::vector<ShownList> &b) {
  std::vector<ShownList> lists;
  for (ShownList list : every_shown_list())
    if (std::count(a.begin(), a.end(), list) || std::count(b.begin(), b.end(), list)) lists.push_back(list);
  return lists;
}
