#ifndef NORVANE_DATASTORE_OWN_WRITES_H
#define NORVANE_DATASTORE_OWN_WRITES_H

// The program's own committed writes by the kind of rows they touched, which is what the lists that
// show those rows need to know. Every table of the program's schema and of the infrastructure's
// holds one kind of rows. The connection notes each write itself (Hooks/committed_writes.h), so no
// store function has to report one.

#include <bitset>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

enum class StoredRows {
  fastener,         // joint_setting
  sequence,         // sequence
  step,             // sequence_joints: a sequence's fasteners, in order
  result,           // joint_data
  assembly_object,  // assembly_object
  setting,          // global_settings: the registered terminals, program options, list layouts
  user,             // users
  device,           // devices: every wrench that connected
  cell,             // p_infr_cell
  placed_wrench,    // p_infr_wrench
  process_step,     // p_infr_process_step
  slot,             // p_infr_slot
};
constexpr std::size_t stored_row_kinds = std::size_t(StoredRows::slot) + 1;
using StoredRowSet = std::bitset<stored_row_kinds>;
StoredRowSet stored_rows(std::initializer_list<StoredRows> kinds);

// The kind of rows table `table` holds (its name in any case); none for a table of neither schema.
std::optional<StoredRows> rows_of_table(const std::string &table);

// A write of the program's own: the kinds of rows it added, and those it changed or deleted.
struct OwnWrite {
  StoredRowSet added, changed;
  // A table of no known kind was written: what reads it is not known either.
  bool unknown = false;
  bool empty() const { return added.none() && changed.none() && !unknown; }
};

// The writes committed since the last take, by kind; taken, they are forgotten.
OwnWrite take_own_writes();

// Told at each commit that wrote, from inside it: the listener must not use the database, only
// schedule what takes the writes. Empty: nobody is told.
void set_own_write_listener(std::function<void()> listener);

#endif
