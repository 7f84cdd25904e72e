/*
 * Turns the log of committed writes into kinds of stored rows. Each table name is lowered and
 * looked up in a fixed table, and any name outside that table marks the write unknown. Taking the
 * log empties it, so the writes are reported once.
 */
#include "datastore/own_writes.h"

#include "Hooks/committed_writes.h"

#include <cctype>
#include <set>
#include <utility>

namespace {

// Table name to kind of rows. The names are lowercase because rows_of_table compares the lowered
// name against them.
const struct {
  const char *table;
  StoredRows rows;
} table_rows[] = {
    {"joint_setting", StoredRows::fastener},
    {"sequence", StoredRows::sequence},
    {"sequence_joints", StoredRows::step},
    {"joint_data", StoredRows::result},
    {"assembly_object", StoredRows::assembly_object},
    {"global_settings", StoredRows::setting},
    {"users", StoredRows::user},
    {"devices", StoredRows::device},
    {"p_infr_cell", StoredRows::cell},
    {"p_infr_wrench", StoredRows::placed_wrench},
    {"p_infr_process_step", StoredRows::process_step},
    {"p_infr_slot", StoredRows::slot},
};

// Sets the tables' kinds in `rows`; true when each table has one.
bool add_kinds(const std::set<std::string> &tables, StoredRowSet &rows) {
  // The loop goes on after an unknown table, so every known kind in the set is still marked.
  bool known = true;
  for (const std::string &table : tables) {
    const std::optional<StoredRows> kind = rows_of_table(table);
    if (kind)
      rows.set(std::size_t(*kind));
    else
      known = false;
  }
  return known;
}

}  // namespace

StoredRowSet stored_rows(std::initializer_list<StoredRows> kinds) {
  StoredRowSet set;
  for (StoredRows kind : kinds) set.set(std::size_t(kind));
  return set;
}

std::optional<StoredRows> rows_of_table(const std::string &table) {
  std::string name = table;
  // Each character is lowered through unsigned char, since tolower needs a non-negative value; for
  // example, "Users" becomes "users" and maps to user.
  for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto &t : table_rows)
    if (name == t.table) return t.rows;
  return std::nullopt;
}

OwnWrite take_own_writes() {
  const CommittedWrites committed = take_committed_writes();
  OwnWrite write;
  const bool inserted_known = add_kinds(committed.inserted, write.added);
  const bool changed_known = add_kinds(committed.changed, write.changed);
  // One unknown table in either set is enough to mark the whole write unknown.
  write.unknown = !inserted_known || !changed_known;
  return write;
}

void set_own_write_listener(std::function<void()> listener) { set_commit_listener(std::move(listener)); }
