#ifndef NORVANE_DATASTORE_LISTED_ROW_H
#define NORVANE_DATASTORE_LISTED_ROW_H

// An action on a row that a list or window showed. Ids are given again: another copy of the program
// may have deleted the row and stored a new one under its id, which an action by id would then
// overwrite, delete or load. So the row is read again inside the action's transaction, as its list
// reads it, and compared with what the list showed.

#include <functional>
#include <optional>
#include <vector>

// What an action finds of a row that a window loaded: still as loaded, gone (missing or marked
// deleted), or changed.
enum class StoredRow { as_loaded, gone, changed };

// The row a list's own statement, narrowed to the row's id, read again; none when the list would no
// longer show it.
template <class Row> std::optional<Row> row_read_again(const std::vector<Row> &rows) {
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

// The row as read again (none: gone) against the row as listed, compared by what the list shows.
template <class Row, class Same = std::equal_to<Row>>
StoredRow stored_as_listed(const std::optional<Row> &now, const Row &listed, Same same = Same()) {
  if (!now) return StoredRow::gone;
  return same(*now, listed) ? StoredRow::as_loaded : StoredRow::changed;
}

// Runs `act` in one exclusive transaction when `check`, run first in it, finds every row the action
// touches as listed; otherwise nothing is written and the finding is given.
StoredRow act_on_listed_rows(const std::function<StoredRow()> &check, const std::function<void()> &act);

// The same in a transaction that only reads: what `load` reads comes from the same state of the
// database as what `check` compared.
StoredRow read_listed_rows(const std::function<StoredRow()> &check, const std::function<void()> &load);

#endif
