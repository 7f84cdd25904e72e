#ifndef NORVANE_DATASTORE_JOINT_SETTING_STORE_H
#define NORVANE_DATASTORE_JOINT_SETTING_STORE_H

// The fastener library: rows of table `joint_setting` to and from JointSettingRecord, and the
// statements the fastener page and the import run on it. Reals travel with six significant digits,
// as rows written by earlier program versions have them, so that lookups find those rows again.
// SQL errors propagate as SQLerror_sqlite.

#include "datastore/listed_row.h"
#include "datastore/sequence_lists.h"
#include "records/JointSettingRecord.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Query_Row;

// The column values a record is stored as (torques in N·m, angle in degrees, extension in mm,
// torque tolerances in percent or absolute in the fastener's unit, angle tolerances in percent),
// computed in single precision.
JointSettingColumns columns_from_joint_setting(const JointSettingRecord &record);

// Reads the 14 columns unit .. tol_upper_angle of a row (in the order of load_joint_setting's
// statement); a NULL number is 0, a NULL name the empty text. The integer columns are read from the
// whole number, clamped to 32 bits, so that none beyond them reads as a small one.
JointSettingColumns read_joint_setting_columns(Query_Row &row);

// The stored fastener `id`, whether marked deleted or not. The record carries the full id and its
// low 8 bits in Position. A missing id throws (code 100).
JointSettingRecord load_joint_setting(int64_t id);

// Id of the first library row equal to the record (marked deleted ones included); when none is
// equal, inserts the record and returns the new id, or returns 0 when `lookup_only`. A stored NULL
// and a stored 0 both match a zero. `keep_alive` (when given) runs first: the import uses it to pulse
// the progress window and let the toolkit draw.
int64_t store_joint_setting(const JointSettingRecord &record, bool lookup_only,
                            const std::function<void()> &keep_alive = nullptr);

// A fastener made or copied in the edit dialog: inserted, zero angle, attention, extension and
// torque tolerances written as NULL. Returns the new id.
int64_t insert_joint_setting(const JointSettingRecord &record);

// Fastener `loaded.id` against `loaded`, what a window loaded of it, by name and values. Run it inside
// the transaction that writes.
StoredRow stored_fastener(const JointSettingRecord &loaded);

// The fastener a list showed as `listed`, loaded into `stored` only when it is still as listed: an
// edit or copy starts from the fastener the user chose, not from another stored under its id since.
StoredRow load_listed_fastener(const JointSettingRecord &listed, JointSettingRecord &stored);

enum class FastenerSave {
  saved,
  values_kept,  // results refer to the fastener: only the name was written
  gone,         // nothing was written
  changed,      // nothing was written
};
// The edit dialog's changes to fastener `stored.id`, which it loaded as `stored`, in one exclusive
// transaction. Only the columns whose value differs from stored's are written (NULL rule of
// insert_joint_setting), so a column the user did not change keeps its stored value, NULL or a real
// that loading rounded. Nothing is written when the row is no longer as loaded. The results are
// counted inside the transaction: results stored while the dialog ran (another copy, an import)
// were fastened with the stored values, which then stay.
FastenerSave update_joint_setting(const JointSettingRecord &stored, const JointSettingRecord &record);

// What the fastener list shows: the library's fasteners not marked deleted and with a name, in id
// order, each with its full id and its own counts of the sequence steps and results that use it; while
// a wrench is connected only those within its bounds.
std::vector<JointSettingRecord> fastener_list_records(const ListBounds &bounds);

// Bytes a fastener chunk of the wrench leaves for the name (62 - 26).
constexpr std::size_t fastener_name_room = 36;

// The name proposed for a copy: name + " " + the translation of "(COPY)", cut by whole characters to
// what a fastener chunk of the wrench holds. Each byte of the name that is no UTF-8 becomes a "?", as
// the edit dialog shows it.
std::string copied_fastener_name(const std::string &name);

// What refers to a fastener: the sequence steps that use it and its stored results.
struct FastenerUsage {
  int steps = 0;
  int results = 0;
};
FastenerUsage fastener_usage(int64_t id);

// The sequence with the lowest id among those that use the fastener (for the delete question);
// empty when none does or its name is NULL.
std::string affected_sequence_name(int64_t id);

// What a delete did: nothing unless `row` is as_loaded; then the usage it acted on.
struct DeletedFastener {
  StoredRow row = StoredRow::as_loaded;
  FastenerUsage usage;
};
// Deletes fastener `listed.id`, as the list showed it, in one exclusive transaction: the row goes
// when no result refers to it, otherwise it is marked deleted; the steps that use it are removed.
// The row and the usage are looked at again inside the transaction, so results stored since the
// caller looked are never orphaned, and a row no longer as listed stays.
DeletedFastener delete_joint_setting(const JointSettingRecord &listed);

#endif
