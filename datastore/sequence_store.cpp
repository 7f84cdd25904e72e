#include "datastore/sequence_store.h"

#include "FetchIStream_common.h"
#include "Transaction_sqlite.h"
#include "win32_utf8.h"
#include "Hooks/i18n.h"
#include "records/device_text.h"


#include <algorithm>
#include <vector>

namespace {

// The steps of a stored sequence whose fastener is still in the library, in step order.
std::vector<int> live_steps(int sequence_id) {
  Query q("select joint from sequence_joints where sequence=? and joint in (select id from joint_setting where "
          "deleted='false') order by _order");
  q << sequence_id;
  std::vector<int> steps;
  Query_Row row;
  while ((q >> row).good()) {
    unsigned joint = 0;
    row >> joint;
    steps.push_back(int(joint));
  }
  return steps;
}

void insert_steps(int sequence_id, const std::vector<int> &steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Query q("insert into sequence_joints (sequence,_order,joint) values (?,?,?)");
    q << sequence_id << int(i) << steps[i];
  }
}

// Unlike the column's default, 'false' is what the lists select.
int insert_sequence_row(const std::string &name) {
  Query q("insert into sequence (name,deleted) values (?,'false')");
  q << name;
  return q.LastInsertRowid();
}

enum class Match { none, equal, empty };

Match compare(const std::vector<int> &stored, const std::vector<int> &steps) {
  if (stored.size() > steps.size() || !std::equal(stored.begin(), stored.end(), steps.begin())) return Match::none;
  if (stored.empty()) return Match::empty;
  // A shorter beginning of the record is not the record.
  return stored.size() == steps.size() ? Match::equal : Match::none;
}

}  // namespace

int store_sequence(const SequenceRecord &record, bool lookup_only) {
  std::vector<int> candidates;
  {
    Query q("select id from sequence where name=?");
    q << record.name;
    Query_Row row;
    while ((q >> row).good()) {
      int id = 0;
      row >> id;
      candidates.push_back(id);
    }
  }
  for (int id : candidates) {
    if (record.steps.empty()) return id;
    const Match match = compare(live_steps(id), record.steps);
    if (match == Match::equal) return id;
    if (match == Match::empty) {
      if (!lookup_only) {
        Transaction_sqlite tr("", false);
        tr.open_exclusive("");
        insert_steps(id, record.steps);
        Query q("update sequence set deleted='false' where id=?");
        q << id;
        tr.commit();
      }
      return id;
    }
  }
  if (lookup_only) return 0;
  Transaction_sqlite tr("", false);
  tr.open_exclusive("");
  const int id = insert_sequence_row(record.name);
  insert_steps(id, record.steps);
  tr.commit();
  return id;
}

SequenceRecord load_sequence(int id) {
  SequenceRecord record;
  Query q("select name from sequence where id=?");
  q << id;
  record.name = q.FetchOne<std::string>();
  record.position = uint8_t(id);
  record.id = id;
  record.steps = live_steps(id);
  return record;
}

std::string copied_sequence_name(const std::string &entry_text, int steps) {
  std::string name = utf8_prefix(entry_text, 16) + " " + norvane_tr("(COPY)");
  const std::size_t room = std::size_t(std::max(0, sequence_size_limit - steps));
  // The wrench counts the bytes of the name in its own character set, where a letter outside
  // ASCII keeps its several UTF-8 bytes; whole characters go until it fits.
  while (utf8_to_device(name).size() > room) utf8_drop_last(name);
  return name;
}

int copy_sequence(int source_id, const std::string &entry_text) {
  Transaction_sqlite tr("", false);
  tr.open_exclusive("");
  const int steps = int(live_steps(source_id).size());
  const int id = insert_sequence_row(copied_sequence_name(entry_text, steps));
  Query q("insert into sequence_joints select ?,_order,joint from sequence_joints where sequence=?");
  q << id << source_id;
  tr.commit();
  return id;
}
