#ifndef ARDELNIX_DBCONNECT_SHARED_H
#define ARDELNIX_DBCONNECT_SHARED_H

#include <functional>
#include <string>

struct sqlite3;

// The one open database of the process; null while none is open.
extern sqlite3 *db_connection;

// Connection parameters. Only dbase (the database file, UTF-8) matters for SQLite; the others are
// kept for the PG* environment defaults.
struct ConnParams {
  // The built-in database name when neither the argument nor PGDATABASE gives one.
  static const char *const default_dbase;

  // An empty host takes PGHOST, an empty dbase PGDATABASE (else the built-in name); a non-empty
  // PGPORT overrides the port.
  ConnParams(const std::string &host = "", const std::string &dbase = "", const std::string &user = "",
             const std::string &name = "", int port = 5432);

  std::string host;
  std::string dbase;
  std::string user;
  std::string name;
  int port;
};

// Opens (creating a missing file), watches the connection's writes (Hooks/committed_writes.h) and
// switches the settings store to the database. Only a regular file is opened as the database or beside
// it (regular_files_vfs.h).
// Throws SQLerror_sqlite("dbconnect", code, message) and leaves no connection when SQLite fails.
// A connection must not be open yet.
void dbconnect(const ConnParams &params);

// Switches the settings store back to printing, then closes. A connection must be open.
// The name is not used.
void dbclose(const std::string &name = "");

// What opens the connection again for a statement that finds none open: armed by the connection's
// owner when an opening failed, so that the next statement that needs the database tries again
// instead of failing with "no database open". Empty: nothing is tried.
void set_connection_reopening(std::function<void()> reopen);
// Runs the reopening while no connection is open; its errors reach the statement's caller.
void reopen_closed_connection();

#endif
