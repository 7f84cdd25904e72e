#ifndef NORVANE_DATASTORE_SLOT_STORE_H
#define NORVANE_DATASTORE_SLOT_STORE_H

// The assembly slots (p_infr_slot): a run of one process step with one wrench, started, then
// completed or canceled, and what the file a completed slot leaves reads of it. Database errors leave
// every function.

#include "datastore/listed_row.h"
#include "records/JointResultRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct NewSlot {
  int64_t step_id = 0;
  uint32_t wrench_serial = 0;
  std::string operator_ident;
  std::string terminal;  // the terminal key
  int state = 0;
  std::string object_serial;  // the assembled object's serial number; empty: NULL
  std::string order_number;   // empty: NULL
};
// Stores a slot that starts now; its id.
int64_t insert_slot(const NewSlot &slot);

// A process step as the slot shows it when chosen: its name, the sequence it runs then and the cell
// of its wrench, in which the slot offered it.
struct SlotStep {
  int64_t id = 0;
  std::string step;
  int64_t sequence_id = 0;
  std::string sequence_name;
  int64_t cell_id = 0;
  std::string cell_name;
};
bool operator==(const SlotStep &a, const SlotStep &b);
// The step `id` as the slot's step field offers it; none when it is missing, or its sequence or its
// wrench is.
std::optional<SlotStep> slot_step(int64_t id);
// Stores the slot of step `shown` (insert_slot) only while the step still reads as shown, in one
// transaction: another copy may have given the step another sequence, or deleted it. Its id into `id`.
StoredRow insert_shown_slot(const SlotStep &shown, NewSlot slot, int64_t &id);
// Gives the slot its final state and the local time as its end.
void finish_slot(int64_t id, int state);
// The results of the slot that the wrench `serial` brought.
int slot_result_count(int64_t id, uint32_t serial);

// The heading of slot `id`: started, finished, process step, sequence, cell, terminal name, operator,
// order number and serial number, NULL and a row it names that is gone (its step, the step's wrench,
// its cell, the sequence, the terminal's name) read as ""; empty when the slot is missing.
std::vector<std::string> slot_heading_values(int64_t id);

// The slot's results in time order, their serial, time, torque and angle read as the results list
// reads them (read_result_values), their fastener in `joint_setting` (one that is gone reads as one of
// id 0, no name, all values 0); only those of the slot's own wrench: results another wrench brought
// while the slot ran carry its id too.
std::vector<JointResultRecord> slot_results(int64_t id);

// The wrench serial of slot `id` and its end as "%Y%m%d_%H%M%S" ("" while open); a missing slot
// throws code 100.
struct SlotStamp {
  unsigned serno = 0;
  std::string finished;
};
SlotStamp slot_stamp(int64_t id);

#endif
