#include "datastore/sequence_store.h"

#include "datastore/infrastructure_store.h"

#include "FetchIStream_common.h"
#include "datastore/row_columns.h"
#include "Transaction_sqlite.h"
#include "win32_utf8.h"
#include "Hooks/i18n.h"
#include "records/device_text.h"


#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The steps of a stored sequence whose fastener is still in the library, in step order.
std::vector<int64_t> live_steps(int64_t sequence_id) {
  Query q("select joint from sequence_joints where sequence=? and joint in (select id from joint_setting where "
          "deleted='false') order by _order");
  q << sequence_id;
  std::vector<int64_t> steps;
  Query_Row row;
  while ((q >> row).good()) {
    int64_t joint = 0;
    read_columns(row, joint);
    steps.push_back(joint);
  }
  return steps;
}

void insert_steps(int64_t sequence_id, const std::vector<int64_t> &steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Query q("insert into sequence_joints (sequence,_order,joint) values (?,?,?)");
    q << sequence_id << int(i) << steps[i];
  }
}

// Unlike the column's default, 'false' is what the lists select. The id may be one freed by a delete,
// and databases written before saves checked their sequence hold steps under such ids: a new sequence
// starts with none of them.
int64_t insert_sequence_row(const std::string &name) {
  Query q("insert into sequence (name,deleted) values (?,'false')");
  q << name;
  const int64_t id = q.LastInsertRowid();
  Query stale("delete from sequence_joints where sequence=?");
  stale << id;
  return id;
}

bool same_listing(const SequenceRecord &a, const SequenceRecord &b) {
  return a.id == b.id && a.name == b.name && a.steps == b.steps;
}

StoredRow stored_sequence(const ShownSequence &shown) {
  // Another copy of the program may have deleted it since the editor opened it, and given its id to
  // a new sequence.
  const std::optional<SequenceRecord> now = listed_sequence(shown.id);
  if (!now) return StoredRow::gone;
  if (now->name != shown.name || now->steps.size() != shown.steps.size()) return StoredRow::changed;
  for (std::size_t i = 0; i < now->steps.size(); ++i)
    if (now->steps[i] != shown.steps[i].id || stored_fastener(shown.steps[i]) != StoredRow::as_loaded)
      return StoredRow::changed;
  return StoredRow::as_loaded;
}

enum class Match { none, equal, empty };

Match compare(const std::vector<int64_t> &stored, const std::vector<int64_t> &steps) {
  if (stored.size() > steps.size() || !std::equal(stored.begin(), stored.end(), steps.begin())) return Match::none;
  if (stored.empty()) return Match::empty;
  // A shorter beginning of the record is not the record.
  return stored.size() == steps.size() ? Match::equal : Match::none;
}

// A fastener of the steps to be written that the user deleted is listed again: otherwise the step
// would be written but shown nowhere, and every later store of the same record would find no equal
// candidate and write the steps again.
void revive_step_fasteners(const std::vector<int64_t> &steps) {
  for (int64_t joint : steps) {
    Query q("update joint_setting set deleted='false' where id=? and deleted<>'false'");
    q << joint;
  }
}

std::vector<int64_t> sequences_named(const std::string &name) {
  std::vector<int64_t> ids;
  Query q("select id from sequence where name=?");
  q << name;
  Query_Row row;
  while ((q >> row).good()) {
    int64_t id = 0;
    read_columns(row, id);
    ids.push_back(id);
  }
  return ids;
}

}  // namespace

int64_t store_sequence(const SequenceRecord &record, bool lookup_only) {
  const bool writes_steps = !lookup_only && !record.steps.empty();
  Transaction_sqlite tr("", false);
  if (writes_steps) {
    tr.join_or_open_exclusive("");
    revive_step_fasteners(record.steps);
  }
  for (int64_t id : sequences_named(record.name)) {
    if (record.steps.empty()) return id;
    const Match match = compare(live_steps(id), record.steps);
    if (match == Match::equal) {
      if (writes_steps) tr.commit();
      return id;
    }
    if (match == Match::empty) {
      if (writes_steps) {
        insert_steps(id, record.steps);
        Query q("update sequence set deleted='false' where id=?");
        q << id;
        tr.commit();
      }
      return id;
    }
  }
  if (lookup_only) return 0;
  if (!writes_steps) tr.join_or_open_exclusive("");
  const int64_t id = insert_sequence_row(record.name);
  insert_steps(id, record.steps);
  tr.commit();
  return id;
}

SequenceRecord load_sequence(int64_t id) {
  SequenceRecord record;
  Query q("select name from sequence where id=?");
  q << id;
  // Other programs of the line leave names NULL; the lists show them empty.
  read_columns(q.FetchOne(), record.name);
  record.position = uint8_t(id);
  record.id = id;
  record.steps = live_steps(id);
  return record;
}

std::optional<SequenceRecord> listed_sequence(int64_t id) {
  Query q("select count(*) from sequence where id=? and deleted='false'");
  q << id;
  if (q.FetchOne<int>() == 0) return std::nullopt;
  return load_sequence(id);
}

StoredRow load_listed_sequence(const SequenceRecord &listed, ShownSequence &shown) {
  return read_listed_rows([&listed] { return stored_as_listed(listed_sequence(listed.id), listed, same_listing); },
                          [&listed, &shown] { shown = load_shown_sequence(listed.id); });
}

StoredRow load_library_entries(const std::vector<ListedLibraryEntry> &listed, std::vector<LibraryEntry> &entries) {
  const auto check_one = [](const ListedLibraryEntry &e) {
    if (!e.fastener) return stored_as_listed(listed_sequence(e.listed.id), e.listed, same_listing);
    const std::optional<OfferedFastener> now = offered_fastener(e.listed.id);
    return stored_as_listed(now, OfferedFastener{e.listed.id, e.listed.name});
  };
  const auto check = [&] {
    for (const ListedLibraryEntry &e : listed) {
      const StoredRow found = check_one(e);
      if (found != StoredRow::as_loaded) return found;
    }
    return StoredRow::as_loaded;
  };
  return read_listed_rows(check, [&] {
    entries.clear();
    for (const ListedLibraryEntry &e : listed) {
      LibraryEntry entry;
      // A fastener's row already is the one-step sequence it stands for.
      entry.sequence = e.fastener ? e.listed : load_sequence(e.listed.id);
      for (int64_t step : entry.sequence.steps) entry.fasteners.push_back(load_joint_setting(step));
      entries.push_back(entry);
    }
  });
}

std::vector<std::string> sequence_step_names(int64_t id, int most) {
  Query q("select js.name from sequence_joints seqj join  joint_setting js on (js.id=seqj.joint and "
          "seqj.sequence=?)  order by _order limit ?");
  q << id << most;
  std::vector<std::string> names;
  Query_Row row;
  while ((q >> row).good()) {
    std::string name;
    read_columns(row, name);
    names.push_back(name);
  }
  return names;
}

std::string copied_sequence_name(const std::string &entry_text, int steps) {
  const std::string suffix = norvane_tr("(COPY)");
  std::string kept = utf8_prefix(entry_text, 16);
  const std::size_t room = std::size_t(std::max(0, sequence_size_limit - steps));
  // The wrench counts the bytes of the name in its own character set, where a letter outside
  // ASCII keeps its several UTF-8 bytes; whole characters go until it fits.
  const auto fits = [room](const std::string &name) { return utf8_to_device(name).size() <= room; };
  while (!kept.empty() && !fits(kept + " " + suffix)) utf8_drop_last(kept);
  std::string name = kept.empty() ? suffix : kept + " " + suffix;
  while (!fits(name)) utf8_drop_last(name);
  return name;
}

ShownSequence load_shown_sequence(int64_t id) {
  const SequenceRecord record = load_sequence(id);
  ShownSequence shown;
  shown.id = id;
  shown.name = record.name;
  for (int64_t step : record.steps) shown.steps.push_back(load_joint_setting(step));
  return shown;
}

SavedSequence save_sequence_steps(const ShownSequence &shown, const std::string &name,
                                  const std::vector<JointSettingRecord> &steps) {
  Transaction_sqlite tr("", false);
  tr.open_exclusive("");
  SavedSequence saved;
  if (shown.id >= 0) {
    saved.sequence = stored_sequence(shown);
    // Steps written now would wait under a free id for the next new sequence.
    if (saved.sequence == StoredRow::gone) return saved;
  }
  std::vector<int64_t> live;
  for (const JointSettingRecord &step : steps) {
    switch (stored_fastener(step)) {
      case StoredRow::as_loaded: live.push_back(step.id); break;
      case StoredRow::gone: ++saved.dropped_steps; break;
      case StoredRow::changed: saved.step_changed = true; return saved;
    }
  }
  if (saved.sequence == StoredRow::changed) return saved;
  int64_t id = shown.id;
  if (id < 0) {
    id = insert_sequence_row(name);
  } else {
    // A name the user left keeps its stored bytes (NULL, or text that is no UTF-8).
    if (name != shown.name) {
      Query rename("update sequence set name=? where id=?");
      rename << name << id;
    }
    Query clear("delete from sequence_joints where sequence=?");
    clear << id;
  }
  insert_steps(id, live);
  tr.commit();
  saved.id = id;
  return saved;
}

SavedSequence copy_sequence(const std::string &entry_text, const std::vector<JointSettingRecord> &steps) {
  return save_sequence_steps(ShownSequence(), copied_sequence_name(entry_text, int(steps.size())), steps);
}

DeletedSequence delete_sequence(const ShownSequence &shown) {
  const int64_t id = shown.id;
  Transaction_sqlite tr("", false);
  tr.open_exclusive("");
  DeletedSequence deleted;
  deleted.sequence = stored_sequence(shown);
  if (deleted.sequence != StoredRow::as_loaded) return deleted;
  // A step left without its sequence could neither be listed nor run.
  deleted.process_steps = process_steps_of_sequence(id);
  if (!deleted.process_steps.empty()) return deleted;
  Query results("select count(*) from joint_data where sequence_id=?");
  results << id;
  const int count = results.FetchOne<int>();
  Query steps("delete from sequence_joints where sequence=?");
  steps << id;
  // Results keep the name of their sequence: such a sequence is only marked deleted.
  Query row(count == 0 ? "delete from sequence where id=?" : "update sequence set deleted='true' where id=?");
  row << id;
  tr.commit();
  return deleted;
}
