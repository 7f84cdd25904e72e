#ifndef NORVANE_DATASTORE_SEQUENCE_STORE_H
#define NORVANE_DATASTORE_SEQUENCE_STORE_H

// Whole sequences between SequenceRecord and the tables `sequence` and `sequence_joints`. A record's
// `steps` are fastener ids of `joint_setting` here. SQL errors propagate as SQLerror_sqlite.

#include "datastore/joint_setting_store.h"
#include "records/SequenceRecord.h"

#include <optional>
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
int64_t store_sequence(const SequenceRecord &record, bool lookup_only);

// The stored sequence `id`: its name (empty when NULL, as the lists show it) and the fastener ids of
// the steps whose fastener is still in the library, in step order. `position` carries the id's low 8
// bits, `id` the full id. A missing id throws code 100.
SequenceRecord load_sequence(int64_t id);

// The sequence `id` as the library lists read it, when it is not marked deleted.
std::optional<SequenceRecord> listed_sequence(int64_t id);

// The names of the fasteners that the steps of sequence `id` use, in step order, at most `most` of
// them; a NULL name reads as "". Deleted fasteners included.
std::vector<std::string> sequence_step_names(int64_t id, int most);

// The name of a copy: the first 16 characters of `entry_text`, a blank and the translation of
// "(COPY)", so that `steps` plus its bytes on the wrench stay within sequence_size_limit. Where that
// is too long the characters taken from `entry_text` go first, then the blank, and only then the
// suffix's end, so that the copy's name differs from the original's as long as any room is left.
std::string copied_sequence_name(const std::string &entry_text, int steps);

// A library sequence as the editor showed it: its name and the fasteners of the steps whose fastener
// is still in the library, in step order. `id` -1 stands for a new sequence, not stored yet.
struct ShownSequence {
  int64_t id = -1;
  std::string name;
  std::vector<JointSettingRecord> steps;
};

// The stored sequence `id` with its steps' fasteners, as load_sequence and load_joint_setting read them.
ShownSequence load_shown_sequence(int64_t id);

// The sequence a library list showed as `listed` (its id, name and steps), for the editor: `shown`
// is loaded only when the sequence is still as listed.
StoredRow load_listed_sequence(const SequenceRecord &listed, ShownSequence &shown);

// A row of the library list that the Home page puts into the wrench: the sequence, or the fastener
// offered as a one-step sequence, with the fasteners of its steps in step order.
struct LibraryEntry {
  SequenceRecord sequence;
  std::vector<JointSettingRecord> fasteners;
};
// A row as the library list showed it: a sequence, or a fastener row (its id, its name and itself as
// the one step).
struct ListedLibraryEntry {
  SequenceRecord listed;
  bool fastener = false;
};
// Loads the entries the list showed, in their order, only when every one is still as listed (a
// sequence is compared by name and steps): all or none, from one state of the database.
StoredRow load_library_entries(const std::vector<ListedLibraryEntry> &listed, std::vector<LibraryEntry> &entries);

// What the editor's save or copy stored: the sequence's id and the number of steps left out because
// their fastener is no longer in the library. Nothing was written when the sequence saved into is
// no longer as shown (`sequence`), or a step's fastener is another than the step showed
// (`step_changed`).
struct SavedSequence {
  int64_t id = -1;
  int dropped_steps = 0;
  StoredRow sequence = StoredRow::as_loaded;
  bool step_changed = false;
};

// The editor's save: a new sequence (`shown.id` negative) is inserted under `name`, an existing one
// renamed and its steps replaced by `steps` (the fasteners the step list shows, in step order), all
// in one exclusive transaction, so a failure leaves the old steps. The sequence and each step's
// fastener are compared inside the transaction with what the editor showed: a step whose fastener
// is missing or marked deleted is not written (its id could be given to another fastener later); a
// fastener that is now another one, or an existing sequence that is gone or no longer as `shown`
// (name, steps and their fasteners), writes nothing. A new sequence never takes step rows left under
// its id.
SavedSequence save_sequence_steps(const ShownSequence &shown, const std::string &name,
                                  const std::vector<JointSettingRecord> &steps);

// The editor's copy: a new sequence of `steps` (as the editor shows them) under
// copied_sequence_name(entry_text, their number), written as save_sequence_steps writes a new one.
SavedSequence copy_sequence(const std::string &entry_text, const std::vector<JointSettingRecord> &steps);

// What the delete did: nothing unless `sequence` is as_loaded and no process step runs the
// sequence; the names of those steps are given (counted inside the transaction).
struct DeletedSequence {
  StoredRow sequence = StoredRow::as_loaded;
  std::vector<std::string> process_steps;
};

// Deletes sequence `shown.id`, compared first with what the editor showed, with its steps in one
// exclusive transaction; a sequence that results refer to keeps its row, marked deleted, for their
// sake. A sequence that process steps run is kept whole.
DeletedSequence delete_sequence(const ShownSequence &shown);

#endif
