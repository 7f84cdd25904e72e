#include "Hooks/committed_writes.h"

#include "Misc/program_output.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <strings.h>
#include <exception>
#include <utility>

namespace {

struct Writes {
  // Noted as statements were compiled, not yet committed.
  CommittedWrites open;
  CommittedWrites committed;
  std::function<void()> listener;
};

Writes &writes() {
  static Writes w;
  return w;
}

std::string lower(const char *table) {
  std::string name(table);
  for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void note(int action, const char *table) {
  // SQLite's own tables (the schema, its statistics) are no rows of the program's.
  if (!table || std::strncmp(table, "sqlite_", 7) == 0) return;
  std::set<std::string> &tables = action == SQLITE_INSERT ? writes().open.inserted : writes().open.changed;
  // Row by row, an import would make a name for every result.
  for (const std::string &noted : tables)
    if (strcasecmp(noted.c_str(), table) == 0) return;
  tables.insert(lower(table));
}

// The authorizer sees every table a statement may write when SQLite compiles it, a whole table's
// delete too (which SQLite does without visiting a row) and a trigger's statements. It never refuses.
int note_statement(void *, int action, const char *table, const char *, const char *, const char *) {
  if (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) note(action, table);
  return SQLITE_OK;
}

// The update hook sees each row written: a statement compiled once and run again after a commit
// writes in the next transaction too.
void note_row(void *, int action, const char *, const char *table, sqlite3_int64) { note(action, table); }

int on_commit(void *) {
  Writes &w = writes();
  if (w.open.empty()) return 0;
  w.committed |= w.open;
  w.open = CommittedWrites();
  try {
    if (w.listener) w.listener();
  } catch (const std::exception &e) {
    // Thrown into SQLite's commit it would end the program; the writes are still there to take.
    program_line(repeat_stream::error, "the commit listener failed:") << "the commit listener failed: " << e.what();
  } catch (...) {
    program_line(repeat_stream::error) << "the commit listener failed";
  }
  // Zero lets the commit go on.
  return 0;
}

void on_rollback(void *) { writes().open = CommittedWrites(); }

}  // namespace

CommittedWrites &CommittedWrites::operator|=(const CommittedWrites &other) {
  inserted.insert(other.inserted.begin(), other.inserted.end());
  changed.insert(other.changed.begin(), other.changed.end());
  return *this;
}

CommittedWrites take_committed_writes() { return std::exchange(writes().committed, CommittedWrites()); }

void set_commit_listener(std::function<void()> listener) { writes().listener = std::move(listener); }

void watch_writes(sqlite3 *connection) {
  writes().open = CommittedWrites();
  sqlite3_set_authorizer(connection, note_statement, nullptr);
  sqlite3_update_hook(connection, note_row, nullptr);
  sqlite3_commit_hook(connection, on_commit, nullptr);
  sqlite3_rollback_hook(connection, on_rollback, nullptr);
}
