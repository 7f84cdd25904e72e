#ifndef NORVANE_RULES_WRENCH_SEQUENCES_H
#define NORVANE_RULES_WRENCH_SEQUENCES_H

// The Home page's edits of the wrench's sequence list before it is saved: which rows it lists, where a
// sequence moves, which go, what the library adds to it and what it copies into the library. Nothing
// is sent to the wrench here. Library ids are full; only the position byte the wrench gets is 8 bits.

#include "datastore/listed_row.h"
#include "datastore/sequence_store.h"
#include "devicelink/WrenchMemory.h"
#include "records/SequenceRecord.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Indexes of the records the list shows: all but those with neither steps nor a name.
std::vector<int> listed_sequences(const std::vector<SequenceRecord> &sequences);

// The listed record that the listed record at `index` trades places with when moved one shown row
// up (-1) or down (+1), past the records the list hides; -1 when it has none or is not listed.
int wrench_move_target(const std::vector<SequenceRecord> &sequences, int index, int direction);

// Moves the record at `index` to its target's place one record at a time, so every position byte on
// the way moves by one and the target ends next to it on the other side: the rows shown change
// places. Its new index, or -1 with nothing moved.
int move_listed_sequence(WrenchMemory &memory, int index, int direction);

// Erases the records at `indexes` (any order; repeats and indexes outside the list ignored) from the
// largest down, so each erase hits the record chosen. Position bytes stay as they are.
void remove_sequences(std::vector<SequenceRecord> &sequences, std::vector<int> indexes);

// The first wrench sequence with the name (byte for byte) and the step count of `wanted`: its position
// byte.
bool find_sequence_position(const std::vector<SequenceRecord> &sequences, const SequenceRecord &wanted,
                            uint8_t &position);

// Puts the library sequences a list showed, or the fasteners it showed as one-step sequences, with
// their fasteners into the wrench's lists in their order; equal records are reused, so adding twice
// leaves one copy. Nothing goes in unless every entry is still as listed (load_library_entries): all
// or none. SQL errors propagate with nothing added.
StoredRow add_library_entries(WrenchMemory &memory, const std::vector<ListedLibraryEntry> &listed);
// The same for one entry.
StoredRow add_library_entry(WrenchMemory &memory, const SequenceRecord &listed, bool fastener);

// Stores the wrench's sequence at `index` and its fasteners in the library (equal rows are reused).
// A step outside `joint_settings` is dropped with "sequence <index>: invalid joint no <j>" on `err`;
// a single fastener sequence stores only its fastener. SQL errors propagate.
void copy_to_library(const WrenchMemory &memory, int index, std::ostream &err);

#endif
