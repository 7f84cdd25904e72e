/*
 * Runs a row check and then its write or load inside one transaction, so that both see the same
 * state of the database.
 */
#include "datastore/listed_row.h"

#include "Transaction_sqlite.h"

StoredRow act_on_listed_rows(const std::function<StoredRow()> &check, const std::function<void()> &act) {
  Transaction_sqlite tr("", false);
  tr.open_exclusive("");
  const StoredRow found = check();
  // Any other finding returns before act, and the transaction is left uncommitted.
  if (found != StoredRow::as_loaded) return found;
  act();
  tr.commit();
  return found;
}

StoredRow read_listed_rows(const std::function<StoredRow()> &check, const std::function<void()> &load) {
  Transaction_sqlite tr("", false);
  tr.open("");
  const StoredRow found = check();
  if (found == StoredRow::as_loaded) load();
  tr.commit();
  return found;
}
