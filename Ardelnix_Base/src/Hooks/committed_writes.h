#ifndef ARDELNIX_HOOKS_COMMITTED_WRITES_H
#define ARDELNIX_HOOKS_COMMITTED_WRITES_H

// What the program's own statements wrote, by table, once committed. The connection itself notes
// every statement that inserts, updates or deletes as SQLite compiles it and every row written,
// whoever made it (the query layer, a store's own prepared statement, the settings store), as
// dbconnect watches each connection it opens: a window that fills its lists again after each write
// needs no caller to tell it, and a write added later cannot be left out.

#include <functional>
#include <set>
#include <string>

struct sqlite3;

struct CommittedWrites {
  // The tables (lower case) rows were inserted into, and those rows were updated or deleted in.
  std::set<std::string> inserted, changed;
  bool empty() const { return inserted.empty() && changed.empty(); }
  CommittedWrites &operator|=(const CommittedWrites &other);
};

// Every write committed since the last take; one rolled back is none. Taken, they are forgotten.
CommittedWrites take_committed_writes();

// Told at each commit that wrote, from inside the commit: it must not use the connection (it may
// schedule what does) and must not throw. Empty: nobody is told; the writes gather all the same.
void set_commit_listener(std::function<void()> listener);

// Watches the writes of `connection`, the one dbconnect opened; what an earlier connection noted
// and never committed is dropped.
void watch_writes(sqlite3 *connection);

#endif
