/*
 * Keeps the process's single SQLite connection, opens and closes it, and switches the settings
 * store along with it. Connection parameters fall back to the PG* environment variables. A stored
 * reopening function lets a later statement retry an opening that failed.
 */
#include "dbconnect_shared.h"

#include "Global_Settings.h"
#include "Hooks/committed_writes.h"
#include "Misc/Check.h"
#include "SQLerror_sqlite.h"
#include "regular_files_vfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <utility>

sqlite3 *db_connection = nullptr;

const char *const ConnParams::default_dbase = "norvane.db";

static std::string env_text(const char *variable) {
  const char *v = std::getenv(variable);
  return v ? v : "";
}

ConnParams::ConnParams(const std::string &host_, const std::string &dbase_, const std::string &user_,
                       const std::string &name_, int port_)
    : host(host_), dbase(dbase_), user(user_), name(name_), port(port_) {
  if (host.empty())
    host = env_text("PGHOST");
  if (dbase.empty()) {
    const char *v = std::getenv("PGDATABASE");
    dbase = v ? v : default_dbase;
  }
  const std::string pgport = env_text("PGPORT");
  if (!pgport.empty())
    port = std::atoi(pgport.c_str());
}

void dbconnect(const ConnParams &params) {
  ADN_CHECK(!db_connection);
  // Only regular files: a FIFO at the database's name would hold the program at its first statement.
  int rc = sqlite3_open_v2(params.dbase.c_str(), &db_connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           regular_files_vfs());
  if (rc != SQLITE_OK) {
    // Without a handle SQLite could not even allocate one.
    const std::string message = db_connection ? sqlite3_errmsg(db_connection) : sqlite3_errstr(rc);
    // The handle must be closed even when the opening failed, and clearing the global lets a later
    // dbconnect pass its check.
    sqlite3_close(db_connection);
    db_connection = nullptr;
    throw SQLerror_sqlite("dbconnect", rc, message);
  }
  watch_writes(db_connection);
  Global_Settings::use_database(true);
}

void dbclose(const std::string &) {
  ADN_CHECK(db_connection);
  // The settings store leaves the database while the connection is still open.
  Global_Settings::use_database(false);
  sqlite3_close(db_connection);
  db_connection = nullptr;
}

static std::function<void()> &connection_reopening() {
  // A function-local static is built on first use, so a reopening can be stored at any time, even
  // during static initialisation.
  static std::function<void()> reopen;
  return reopen;
}

void set_connection_reopening(std::function<void()> reopen) { connection_reopening() = std::move(reopen); }

void reopen_closed_connection() {
  if (db_connection || !connection_reopening())
    return;
  // A copy: a reopening that succeeds disarms itself.
  const std::function<void()> reopen = connection_reopening();
  reopen();
}
