#ifndef NORVANE_DATASTORE_SEQUENCE_STORE_H
#define NORVANE_DATASTORE_SEQUENCE_STORE_H

// Whole sequences between SequenceRecord and the tables `sequence` and `sequence_joints`. A record's
// `steps` are fastener ids of `joint_setting` here. SQL errors propagate as SQLerror_sqlite.

#include "records/SequenceRecord.h"

#include <string>
#include <vector>

// The most a sequence may hold: steps plus characters of its name, so that its chunk of the
// wrench's memory image fits one write block.
constexpr int sequence_size_limit = 58;

// Id of the stored sequence that equals the record, or of the record stored as a new sequence.
// Candidates are the sequences of the same name (marked deleted ones too), compared by the steps
// whose fastener is still in the library:
// - a record without steps takes the first candidate, whatever its steps;
// - a candidate with the same steps is taken;
// - a candidate without live steps is taken, and unless `lookup_only` the record's steps are written
//   into it and it is listed again (no longer marked deleted);
// - otherwise a new sequence is inserted with the record's steps.
// When steps are written, a fastener of them that is marked deleted is listed again first.
// With `lookup_only` nothing is written and 0 means no stored sequence equals the record. Writing
// runs in one transaction, the caller's when it holds one (the import's), so no sequence is left with
// part of its steps.
int store_sequence(const SequenceRecord &record, bool lookup_only);

// The stored sequence `id`: its name and the fastener ids of the steps whose fastener is still in
// the library, in step order. `position` carries the id's low 8 bits, `id` the full id.
// A missing id throws code 100, a NULL name -209.
SequenceRecord load_sequence(int id);

// The names of the fasteners that the steps of sequence `id` use, in step order, at most `most` of
// them; a NULL name reads as "". Deleted fasteners included.
std::vector<std::string> sequence_step_names(int id, int most);

// The name of a copy: the first 16 characters of `entry_text`, a blank and the translation of
// "(COPY)", so that `steps` plus its bytes on the wrench stay within sequence_size_limit. Where that
// is too long the characters taken from `entry_text` go first, then the blank, and only then the
// suffix's end, so that the copy's name differs from the original's as long as any room is left.
std::string copied_sequence_name(const std::string &entry_text, int steps);

// What the editor's save or copy stored: the sequence's id and the number of steps left out because
// their fastener is no longer in the library. `gone`: the sequence to save is missing or marked
// deleted, and nothing was written.
struct SavedSequence {
  int id = -1;
  int dropped_steps = 0;
  bool gone = false;
};

// The editor's save: a new sequence (`id` negative) is inserted under `name`, an existing one renamed
// and its steps replaced by `steps` (fastener ids, in step order), all in one exclusive transaction,
// so a failure leaves the old steps. A step whose fastener is missing or marked deleted is not
// written: its id could be given to another fastener later. A new sequence never takes step rows left
// under its id. An existing one that is missing or marked deleted (checked inside the transaction)
// is not written: the result is `gone`.
SavedSequence save_sequence_steps(int id, const std::string &name, const std::vector<int> &steps);

// The editor's copy: a new sequence of `steps` (as the editor shows them) under
// copied_sequence_name(entry_text, their number), written as save_sequence_steps writes a new one.
SavedSequence copy_sequence(const std::string &entry_text, const std::vector<int> &steps);

// Deletes sequence `id` with its steps in one exclusive transaction; a sequence that results refer
// to keeps its row, marked deleted, for their sake. A sequence that process steps run is kept whole:
// the names of those steps are returned (counted inside the transaction), else none.
std::vector<std::string> delete_sequence(int id);

#endif
