#ifndef NORVANE_RULES_OWN_WRITE_LISTS_H
#define NORVANE_RULES_OWN_WRITE_LISTS_H

// Which lists a write of the program's own leaves showing what is no longer stored: every list that
// shows a kind of row the write changed, its counts included. Each list says once which stored rows
// it reads and how; what a write touched the connection itself noted (datastore/own_writes.h); the
// lists to fill again follow from both, so a list or a write added later needs no third place to be
// told.

#include "datastore/own_writes.h"

#include <vector>

// The lists the database fills, in the order they are filled again (the setup page's in the order
// its refresh loads them).
enum class ShownList {
  fasteners,            // Database: the fastener library with its sequences and results counted
  library_sequences,    // Database: the sequence list, each with its steps counted
  library_entries,      // Home: "Sequences in Database", the sequences and the single fasteners
  results,              // Fastener Data: the results with their fastener's and sequence's values
  setup_process_steps,  // Infrastruktur: each step with its sequence's name and its wrench's cell
  setup_terminals,      // Infrastruktur: each terminal with its cell's name
  setup_wrenches,       // Infrastruktur: each placed wrench with its cell's name
};

// The lists `write` changed what they show of, in ShownList order; every list after a write to a
// table of no known kind.
std::vector<ShownList> lists_to_refill(const OwnWrite &write);

// The lists that show rows of kind `rows`: those to fill again when such a row was found changed or
// deleted elsewhere.
std::vector<ShownList> lists_showing(StoredRows rows);

// The lists cut to the connected wrench (its range, or its own results): a read of a wrench changes
// what they show, whatever it stored.
std::vector<ShownList> lists_of_the_wrench();

// Every list, in ShownList order.
std::vector<ShownList> every_shown_list();

// Both lists' members, in ShownList order.
std::vector<ShownList> both_lists(const std::vector<ShownList> &a, const std::vector<ShownList> &b);

#endif
