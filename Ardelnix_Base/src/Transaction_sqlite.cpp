/*
 * Guards SQLite transactions on the default connection, using a process-wide list of the
 * connection names that have an open transaction. begin issues its BEGIN statement only when the
 * name is not in the list; it then records the name and takes ownership. A guard that finds its
 * name already listed stays a bystander, and its close does nothing. close and the destructor end
 * an owned transaction with commit after commit() and with rollback otherwise. When that statement
 * fails, the destructor falls back to abandon, so the list entry never outlives the guard.
 */
#include "Transaction_sqlite.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "Misc/Check.h"
#include "dbconnect_shared.h"

#include <sqlite3.h>

#include <algorithm>

std::vector<std::string> open_transactions;

Transaction_sqlite::Transaction_sqlite(const std::string &connection, bool open_now) : connection_(connection) {
  if (open_now)
    open(connection);
}

Transaction_sqlite::~Transaction_sqlite() {
  if (!owner_)
    return;
  try {
    close();
  } catch (const SQLerror_sqlite &e) {
    program_line(repeat_stream::error) << e;
    abandon();
  }
}

// Nobody is left to end the transaction: an entry kept in open_transactions would turn every later
// guard into a bystander, and the open transaction would swallow their changes until the
// connection closes.
void Transaction_sqlite::abandon() noexcept {
  try {
    // Rolls back only while SQLite reports a transaction in progress (autocommit off); without a
    // connection only the bookkeeping is cleared.
    if (db_connection && !sqlite3_get_autocommit(db_connection))
      execute_statement("rollback transaction");
  } catch (const SQLerror_sqlite &e) {
    program_line(repeat_stream::error) << e;
  }
  open_transactions.erase(std::remove(open_transactions.begin(), open_transactions.end(), connection_),
                          open_transactions.end());
  owner_ = false;
}

void Transaction_sqlite::begin(const std::string &connection, const char *statement, bool tell_nesting) {
  ADN_CHECK(!owner_);
  if (!connection.empty())
    connection_ = connection;
  // A listed name means an outer guard owns the transaction, so nesting never sends a second
  // BEGIN, which SQLite rejects inside an open transaction.
  if (std::find(open_transactions.begin(), open_transactions.end(), connection_) != open_transactions.end()) {
    if (tell_nesting)
      program_line(repeat_stream::error) << "open exclusive transaction within transaction";
    owner_ = false;
    commit_requested_ = false;
    return;
  }
  ADN_CHECK(connection_.empty());
  execute_statement(statement);
  // Recorded after the statement, so a statement that throws leaves neither a list entry nor
  // ownership behind.
  open_transactions.push_back(connection_);
  owner_ = true;
  commit_requested_ = false;
}

void Transaction_sqlite::open_exclusive(const std::string &connection) {
  begin(connection, "BEGIN EXCLUSIVE TRANSACTION", true);
}

void Transaction_sqlite::join_or_open_exclusive(const std::string &connection) {
  begin(connection, "BEGIN EXCLUSIVE TRANSACTION", false);
}

void Transaction_sqlite::open(const std::string &connection) { begin(connection, "BEGIN TRANSACTION", false); }

void Transaction_sqlite::commit() {
  // Set before close so that close picks commit over rollback; for a bystander it only sets the
  // flag.
  commit_requested_ = true;
  close();
}

void Transaction_sqlite::close() {
  if (!owner_)
    return;
  ADN_CHECK(connection_.empty());
  execute_statement(commit_requested_ ? "commit transaction" : "rollback transaction");
  open_transactions.erase(std::remove(open_transactions.begin(), open_transactions.end(), connection_),
                          open_transactions.end());
  owner_ = false;
}
