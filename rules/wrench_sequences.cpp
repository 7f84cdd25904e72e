/*
 * Edits and inspects the wrench's sequence list, in which a sequence with neither steps nor a name
 * is an empty slot that the lists skip. Moves hop over such slots to the next listed sequence.
 * Library entries are loaded, their fasteners are added to the memory, and then the sequences that
 * point at those fasteners are added.
 */
#include "rules/wrench_sequences.h"

#include "datastore/joint_setting_store.h"
#include "datastore/sequence_store.h"
#include "records/device_text.h"

#include <algorithm>
#include <ostream>

namespace {

bool listed(const SequenceRecord &s) { return !s.steps.empty() || !s.name.empty(); }

}  // namespace

std::vector<int> listed_sequences(const std::vector<SequenceRecord> &sequences) {
  std::vector<int> shown;
  for (std::size_t i = 0; i < sequences.size(); ++i)
    if (listed(sequences[i])) shown.push_back(int(i));
  return shown;
}

int wrench_move_target(const std::vector<SequenceRecord> &sequences, int index, int direction) {
  const int count = int(sequences.size());
  // Returns -1 when the direction is not 1 or -1, when the index is out of range or unlisted, or
  // when no listed sequence lies that way. With listed rows 0 and 3, moving row 0 down targets row
  // 3.
  if ((direction != 1 && direction != -1) || index < 0 || index >= count || !listed(sequences[std::size_t(index)]))
    return -1;
  for (int to = index + direction; to >= 0 && to < count; to += direction)
    if (listed(sequences[std::size_t(to)])) return to;
  return -1;
}

int move_listed_sequence(WrenchMemory &memory, int index, int direction) {
  const int to = wrench_move_target(memory.sequences, index, direction);
  if (to < 0) return -1;
  // Steps one slot at a time from the index to the target: moving 0 to 3 makes calls with at set
  // to 0, 1 and 2.
  for (int at = index; at != to; at += direction) memory.swap_sequences(std::min(at, at + direction), at + direction);
  return to;
}

void remove_sequences(std::vector<SequenceRecord> &sequences, std::vector<int> indexes) {
  // After sorting and deduplication, indexes are erased from the highest down so that the earlier
  // ones stay valid: {2, 0, 2} erases 2, then 0. Out-of-range indexes are ignored.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
    if (*i >= 0 && *i < int(sequences.size())) sequences.erase(sequences.begin() + *i);
}

bool find_sequence_position(const std::vector<SequenceRecord> &sequences, const SequenceRecord &wanted,
                            uint8_t &position) {
  for (const SequenceRecord &s : sequences)
    if (s.name == wanted.name && s.steps.size() == wanted.steps.size()) {
      position = s.position;
      return true;
    }
  return false;
}

StoredRow add_library_entries(WrenchMemory &memory, const std::vector<ListedLibraryEntry> &listed) {
  std::vector<LibraryEntry> entries;
  const StoredRow found = load_library_entries(listed, entries);
  if (found != StoredRow::as_loaded) return found;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    LibraryEntry &entry = entries[e];
    SequenceRecord &record = entry.sequence;
    if (listed[e].fastener) {
      // Only the id's low byte is kept: 0x1234 gives position 0x34.
      record.position = uint8_t(listed[e].listed.id & 0xFF);
      record.name = single_fastener_glyph + entry.fasteners.front().name;
      record.single_fastener = 1;
    }
    for (std::size_t i = 0; i < entry.fasteners.size(); ++i)
      record.steps[i] = memory.add_joint_setting(entry.fasteners[i]);
    memory.add_sequence(record);
  }
  return found;
}

StoredRow add_library_entry(WrenchMemory &memory, const SequenceRecord &listed, bool fastener) {
  return add_library_entries(memory, {ListedLibraryEntry{listed, fastener}});
}

void copy_to_library(const WrenchMemory &memory, int index, std::ostream &err) {
  const SequenceRecord &source = memory.sequences.at(std::size_t(index));
  SequenceRecord copy;
  copy.name = source.name;
  for (int64_t j : source.steps) {
    // A step outside the memory's fasteners is reported to err and skipped, so the copy can be
    // shorter than the source.
    if (j < 0 || j >= int64_t(memory.joint_settings.size())) {
      err << "sequence " << index << ": invalid joint no " << j << std::endl;
      continue;
    }
    copy.steps.push_back(store_joint_setting(memory.joint_settings[std::size_t(j)], false));
  }
  // The fasteners are already stored even when the name marks a single fastener and the sequence
  // itself is not stored.
  if (!begins_with_single_fastener_glyph(copy.name))
    store_sequence(copy, false);
}
