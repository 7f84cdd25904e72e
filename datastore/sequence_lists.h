#ifndef NORVANE_DATASTORE_SEQUENCE_LISTS_H
#define NORVANE_DATASTORE_SEQUENCE_LISTS_H

// What the library's sequence lists show: the listed sequences with their steps, and the fasteners
// offered beside them as one-step sequences. While a wrench is connected only what lies within its
// torque bounds (N·m) is shown; without a wrench, everything. SQL errors propagate.

#include "records/SequenceRecord.h"

#include <optional>
#include <string>
#include <vector>

class ParamList;

struct ListBounds {
  bool connected = false;
  float lo = 0, hi = 0;
};

// Appended to a select over joint_setting while a wrench is connected: a pure angle fastener needs
// only its preload within the bounds, a pure torque fastener only its target torque, every other
// both; a NULL torque or preload counts as within. Its 17 values come from bind_fastener_bounds.
extern const char *const fastener_bounds_condition;
void bind_fastener_bounds(ParamList &p, const ListBounds &bounds);

// The library's sequences (not marked deleted) that have a name or a step and whose steps all fit
// the bounds, in id order. Each record keeps its full `id`, its name (empty when NULL) and the
// fastener ids of its steps whose fastener is in the library. A step's torque is tested unless its
// method is the pure angle method, its preload (taken as its integer part) unless it is the pure
// torque method; a missing value counts as in range.
std::vector<SequenceRecord> library_sequences(const ListBounds &bounds);

struct OfferedFastener {
  int64_t id = 0;
  std::string name;

  bool operator==(const OfferedFastener &o) const { return id == o.id && name == o.name; }
};
// The named library fasteners within the bounds, as the database returns them: a pure angle
// fastener needs its preload in range, a pure torque one its torque, any other both.
std::vector<OfferedFastener> offered_fasteners(const ListBounds &bounds);
// Fastener `id` as offered_fasteners reads it, whatever the bounds; none when it is not offered.
std::optional<OfferedFastener> offered_fastener(int64_t id);

#endif
