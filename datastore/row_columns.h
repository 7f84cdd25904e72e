#ifndef NORVANE_DATASTORE_ROW_COLUMNS_H
#define NORVANE_DATASTORE_ROW_COLUMNS_H

// How every page, combo, search and the slot file read a row's columns: as the lists show them.
// Other programs of the line leave columns NULL; a NULL reads as the type's empty value (0, the empty
// text), so that one such row shows among the others instead of ending the whole reading. A row
// another table's column names but that is gone comes from a left join and reads the same way.

#include "FetchIStream_common.h"

// The row's next columns into `values`, in order.
template <class... T>
Query_Row &read_columns(Query_Row &row, T &...values) {
  (row.read_or_default(values, T()), ...);
  return row;
}

#endif
