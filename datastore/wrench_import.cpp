#include "datastore/wrench_import.h"

#include "FetchIStream_common.h"
#include "Misc/TextComposition.h"
#include "Transaction_sqlite.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Hooks/progress_pulse.h"
#include "datastore/joint_data_insert.h"
#include "datastore/joint_setting_store.h"
#include "datastore/sequence_store.h"
#include "devicelink/CorvanStateMachine.h"
#include "records/device_text.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

// What makes two results the same fastening: the wrench's serial, the time, torque and angle. Not
// the sequence or fastener rows: those are found by the library's current names and values, which
// the user may have edited since the same results were first stored.
using ResultKey = std::tuple<uint32_t, uint32_t, long, long>;

// The stored results that records of this read could equal, counted by key. Read once per
// import: without an index on the results, a check per result would scan the table each time.
std::map<ResultKey, int> stored_results(const std::vector<JointResultRecord> &results) {
  std::map<ResultKey, int> stored;
  std::set<uint32_t> serials;
  uint32_t first = results.front().time, last = first;
  for (const JointResultRecord &r : results) {
    serials.insert(r.serno);
    first = std::min(first, r.time);
    last = std::max(last, r.time);
  }
  // Serial and time first: most rows fail on the first columns, and the rest are never decoded.
  std::string text = "select serno,time,max_torque,max_angle from joint_data "
                     "where serno in (?";
  for (std::size_t i = 1; i < serials.size(); ++i) text += ",?";
  text += ") and time between ? and ?";
  Query q(text);
  ParamList p;
  for (uint32_t serno : serials) p << (unsigned long)serno;
  p << (unsigned long)first << (unsigned long)last;
  q << p;
  Query_Row row;
  while ((q >> row).good()) {
    // Serial and time are unsigned 32-bit on the wrench: read as such, not clamped to a signed int.
    unsigned serno = 0, time = 0;
    row >> serno;
    bool complete = row.getIndicator() != -1;  // a NULL equals nothing in the check
    row >> time;
    long v[2] = {};
    for (long &value : v) {
      if (row.getIndicator() == -1) {
        complete = false;
        row.skip();
      } else {
        row >> value;
      }
    }
    if (complete) ++stored[ResultKey(serno, time, v[0], v[1])];
  }
  return stored;
}

// A sequence name that begins with the single-fastener glyph U+23E3 belongs to the direct preset.
std::string result_sequence_name(const std::string &name) {
  return begins_with_single_fastener_glyph(name) ? std::string() : name;
}

// The library rows of the sequences and fasteners of one read. A read names a few of each again and
// again; each is looked up (or stored) once, the way the store functions would find it every time,
// since nothing but this import adds to the library meanwhile.
class LibraryIds {
 public:
  int64_t sequence(const std::string &name) {
    auto found = sequences_.find(name);
    if (found != sequences_.end()) return found->second;
    SequenceRecord record;
    record.name = name;
    return sequences_[name] = store_sequence(record, false);
  }
  int64_t fastener(const JointSettingRecord &setting) {
    // Tag, length, position and the name head are not stored.
    std::array<uint8_t, JointSettingBlock::size> bytes = setting.block.to_bytes();
    bytes[0] = bytes[1] = bytes[2] = bytes[26] = bytes[27] = 0;
    const auto key = std::make_pair(std::string(bytes.begin(), bytes.end()), setting.name);
    auto found = fasteners_.find(key);
    if (found != fasteners_.end()) return found->second;
    return fasteners_[key] = store_joint_setting(setting, false);
  }

 private:
  std::map<std::string, int64_t> sequences_;
  std::map<std::pair<std::string, std::string>, int64_t> fasteners_;
};

// Stores every result not yet stored, all in one transaction: one durable commit for the whole
// read, and a failure leaves none of it. Throws SQLerror_sqlite (the guard has rolled back).
void store_results(CorvanStateMachine &conversation, WrenchImportHost &host) {
  const int64_t slot = host.running_slot_id();
  const std::vector<JointResultRecord> &results = conversation.results;
  if (results.empty()) return;
  Transaction_sqlite transaction("", false);
  transaction.open_exclusive("");
  std::map<ResultKey, int> stored = stored_results(results);
  LibraryIds library;
  JointDataInsert insert;
  for (const JointResultRecord &r : results) {
    progress_pulse();
    // The progress window is redrawn for every result, as during a long import it must.
    host.keep_display_alive();
    // A result already stored is looked up nowhere: a library edited since would get its old
    // sequence and fastener back as new rows.
    auto already = stored.find(ResultKey(r.serno, r.time, r.max_torque, r.angle()));
    if (already != stored.end() && already->second > 0) {
      --already->second;
      continue;
    }
    const int64_t sequence_id = library.sequence(result_sequence_name(r.sequence_name));
    const int64_t settings_id = library.fastener(r.joint_setting);
    insert.insert(r.serno, r.time, r.max_torque, r.angle(), sequence_id, settings_id, slot);
  }
  transaction.commit();
}

// True when the deletion write was started.
bool delete_on_wrench(CorvanStateMachine &conversation, WrenchImportHost &host) {
  // The write then ends with the commit, and the wrench is read again.
  CorvanStateMachine::restart_after_write = false;
  host.set_status(norvane_tr("idle"), false);
  conversation.results.clear();
  if (conversation.start_writing()) return true;
  // A refused write sent nothing: the next save must still end with the restart.
  CorvanStateMachine::restart_after_write = true;
  return false;
}

}  // namespace

bool import_wrench_data(CorvanStateMachine &conversation, WrenchImportHost &host) {
  // Until they are stored, the wrench holds the only copy of its results: no write may erase them,
  // whatever the steps before the store throw.
  conversation.results_unstored = !conversation.results.empty();
  host.show_wrench_data();
  if (!CorvanStateMachine::upload_pending && !conversation.upload_offered_again())
    CorvanStateMachine::upload_pending = host.choose_wrench_language();
  host.show_tare_check();
  try {
    store_results(conversation, host);
  } catch (const SQLerror_sqlite &e) {
    // The read is over: the status that kept it running would keep "Read Again" greyed too.
    host.set_status(norvane_tr("idle"), false);
    show_db_error_box(e);
    return false;
  }
  conversation.results_unstored = false;
  // The deletion write empties the results before it is tried: the status counts those read.
  const std::size_t results_read = conversation.results.size();
  const bool deleting = !conversation.results.empty() &&
                        (host.delete_on_connect() || host.ask_delete_joints()) && delete_on_wrench(conversation, host);
  host.show_debug_flags();
  host.refill_lists();
  // The closing status would end the transfer while the deletion write runs, and a cable pulled
  // during it would not be reported as a cut write; that write's own status ends it instead.
  if (!deleting)
    host.set_status(TextComposition(norvane_tr("data loaded: %1 sequences, %2 joints"))
                        .arg(conversation.sequences.size())
                        .arg(results_read)
                        .str(),
                    false);
  return true;
}
