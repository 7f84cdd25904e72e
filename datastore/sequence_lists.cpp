/*
 * Builds the library lists shown beside a wrench: sequences with their steps, and fasteners
 * offered as one-step sequences. Sequences are checked against the bounds step by step in
 * read_steps, fasteners in SQL through fastener_bounds_condition, whose placeholders
 * bind_fastener_bounds fills in order. In both, a NULL torque or preload reads as the lower bound
 * and so passes.
 */
#include "datastore/sequence_lists.h"

#include "FetchIStream_common.h"
#include "datastore/row_columns.h"
#include "datastore/listed_row.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// method & 12 keeps two bits of the method; pure_torque and pure_angle are the two values that
// test only one of torque and preload.
constexpr int method_kind_mask = 12;
constexpr int pure_torque = 0;
constexpr int pure_angle = 4;

// A NaN compares false both ways, so it counts as within.
bool outside(double value, const ListBounds &b) { return value < b.lo || value > b.hi; }

// Reads the steps of the record's sequence into it; false when one of them leaves the bounds.
bool read_steps(SequenceRecord &record, const ListBounds &bounds) {
  // Both coalesce defaults are bounds.lo, so a missing torque or preload lands on the lower bound
  // and fits; the join skips steps whose fastener is deleted.
  Query q("select joint,coalesce(torque,?),coalesce(joining_torque,?),method from sequence_joints sj join "
          "joint_setting js on (sj.joint=js.id and js.deleted='false') where sequence=? order by _order");
  q << double(bounds.lo) << double(bounds.lo) << record.id;
  bool fits = true;
  Query_Row row;
  while ((q >> row).good()) {
    int64_t joint = 0;
    double torque = 0, preload = 0;
    int method = 0;
    read_columns(row, joint, torque, preload, method);
    // The torque counts in single precision and the preload with its integer part only, as the
    // wrench's lists always took them; a value past float's range or long's stays outside as it is,
    // not converted (which has no defined result).
    if (std::fabs(torque) <= std::numeric_limits<float>::max()) torque = double(float(torque));
    const double preload_whole = std::trunc(preload);
    const int kind = method & method_kind_mask;
    // A step that fails is still pushed; only the return value drops the record. With bounds
    // 2..10, a pure torque step with preload 50 still fits.
    if (bounds.connected && ((outside(torque, bounds) && kind != pure_angle) ||
                             (outside(preload_whole, bounds) && kind != pure_torque)))
      fits = false;
    record.steps.push_back(joint);
  }
  return fits;
}

const char *const offered_statement = "select id,name from joint_setting where deleted='false'";

std::vector<OfferedFastener> read_offered(Query &q) {
  std::vector<OfferedFastener> offered;
  Query_Row row;
  while ((q >> row).good()) {
    OfferedFastener f;
    read_columns(row, f.id, f.name);
    // A NULL name reads empty and is never offered.
    if (!f.name.empty()) offered.push_back(std::move(f));
  }
  return offered;
}

}  // namespace

const char *const fastener_bounds_condition =
    " and ((coalesce(torque,?) between ? and ? and coalesce(joining_torque,?) between ? and ? and (method&?)!=?) or "
    "  (coalesce(joining_torque,?) between ? and ? and method&?=?)  or   (coalesce(torque,?) between ? and ? and "
    "method&?=0) ) ";

void bind_fastener_bounds(ParamList &p, const ListBounds &bounds) {
  const double lo = bounds.lo, hi = bounds.hi;
  // Seventeen values in placeholder order: each coalesce default, then the between bounds, then
  // the mask and kind.
  p << lo << lo << hi << lo << lo << hi << method_kind_mask << pure_angle << lo << lo << hi << method_kind_mask
    << pure_angle << lo << lo << hi << method_kind_mask;
}

std::vector<SequenceRecord> library_sequences(const ListBounds &bounds) {
  std::vector<SequenceRecord> listed;
  Query q("select id,name from sequence where deleted='false'");
  Query_Row row;
  std::vector<SequenceRecord> all;
  while ((q >> row).good()) {
    SequenceRecord r;
    read_columns(row, r.id, r.name);
    // Only the id's low 8 bits: id 300 gives 44.
    r.position = uint8_t(r.id);
    all.push_back(r);
  }
  // The step queries run only after the outer query has returned its last row.
  for (SequenceRecord &r : all)
    if (read_steps(r, bounds) && (!r.name.empty() || !r.steps.empty())) listed.push_back(std::move(r));
  // The select has no order by, so the id order is set here.
  std::sort(listed.begin(), listed.end(), [](const SequenceRecord &a, const SequenceRecord &b) { return a.id < b.id; });
  return listed;
}

std::vector<OfferedFastener> offered_fasteners(const ListBounds &bounds) {
  std::string text = offered_statement;
  ParamList p;
  if (bounds.connected) {
    text += fastener_bounds_condition;
    bind_fastener_bounds(p, bounds);
  }
  Query q(text);
  if (bounds.connected) q << p;
  return read_offered(q);
}

std::optional<OfferedFastener> offered_fastener(int64_t id) {
  Query q(std::string(offered_statement) + " and id=?");
  q << id;
  // No bounds apply here; a fastener marked deleted or without a name is none.
  return row_read_again(read_offered(q));
}
