#ifndef NORVANE_DATASTORE_ROW_COLUMNS_H
#define NORVANE_DATASTORE_ROW_COLUMNS_H

// How every page, combo, search and the slot file read a row's columns: as the lists show them.
// This is the one reading: a reader of the same column elsewhere is a second reading that drifts.
// Other programs of the line leave columns NULL; a NULL reads as the type's empty value (0, the empty
// text), so that one such row shows among the others instead of ending the whole reading. A row
// another table's column names but that is gone comes from a left join and reads the same way.

#include "FetchIStream_common.h"
#include "records/JointResultRecord.h"

#include <cstdint>
#include <optional>
#include <string>

// The row's next columns into `values`, in order.
template <class... T>
Query_Row &read_columns(Query_Row &row, T &...values) {
  (row.read_or_default(values, T()), ...);
  return row;
}

// The text of the row's next cell; none for a NULL.
std::optional<std::string> next_cell(Query_Row &row);

// A number column as the wrench's field of [low, high] holds it, from its cell's text (null: NULL,
// read as 0): an integer, or a REAL rounded halves away from zero. None for a value beyond the field,
// a REAL that is not finite and a text that is no number: what cannot be shown as itself. A blob
// reads as the text of its bytes, as the query layer hands it out.
std::optional<int64_t> stored_integer(const char *cell, int64_t low, int64_t high);

// A real column from its cell's text (null: NULL, read as 0), in the "C" form whatever the user's
// locale: a number (infinities and NaN as such), or NaN for a text that is no number, which no field
// of the wrench takes and every list shows as the sign, as it shows such a text in a result's column.
double stored_real(const char *cell);
// A code column (unit, method, tolerance function) from its real value: clamped to int, a NaN the
// lowest int, so that a field of a few bits refuses what it cannot hold instead of masking it.
int stored_code(double value);

// The row's next cell as a wrench's serial number (stored_integer within 32 bits unsigned).
std::optional<uint32_t> read_serial(Query_Row &row);

// A result's serial, time, peak torque (0.001 N·m) and peak angle (0.1°) cells into `r`, read the
// same by the results list, its filter and the slot file: a value its field cannot hold leaves the
// field 0 and is marked in `r.unfit`.
void read_result_values(const char *serno, const char *time, const char *torque, const char *angle,
                        JointResultRecord &r);

#endif
