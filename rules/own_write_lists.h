#ifndef NORVANE_RULES_OWN_WRITE_LISTS_H
#define NORVANE_RULES_OWN_WRITE_LISTS_H

// Which lists a write of the program's own leaves showing what is no longer stored: every list that
// shows a column the write changed, its counts included. Each list says once which stored rows it
// reads and how, each write which rows it adds or changes; the lists to fill again follow from both,
// so a list or a write added later needs no third place to be told.

#include <vector>

// A kind of write the program itself makes to the database.
enum class OwnWrite {
  fastener,       // saved, new, copied or deleted (a delete takes its steps along)
  sequence,       // saved, copied or deleted with its steps
  library_copy,   // the Home page's copy of the wrench's sequences into the library
  process_step,   // the setup page's process steps
  result,         // results deleted on the Fastener Data page
  cell,           // a new cell, from any cell chooser
  terminal,       // a terminal registered, changed or deleted
  placed_wrench,  // a wrench placed in a cell, changed or deleted
  import,         // a read of the wrench stored
};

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

// The lists `write` changed what they show of, in ShownList order.
std::vector<ShownList> lists_to_refill(OwnWrite write);

// Every list, in ShownList order.
std::vector<ShownList> every_shown_list();

#endif
