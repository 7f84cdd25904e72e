#include "datastore/terminal_store.h"

#include "Global_Settings.h"
#include "auto_conversion.h"
#include "datastore/row_columns.h"

#include <optional>

namespace {

const char *const name_setting = "terminal_name";
const char *const cell_setting = "cell_selection";
// The key as the list reads it: a blob as its bytes, a text up to a zero byte. The list's terminal is
// found again by it whatever the stored key holds beyond that.
const std::string listed_key = "substr(cast(program as text),1,length(cast(program as text)))";

void save_setting(const std::string &key, const char *name, const std::string &value) {
  Global_Settings::save_value(0, key, name, value);
}

struct ReadTerminal {
  TerminalSettings terminal;
  bool cell_missing = false;
};

// The list's reading, of every terminal or (key given) of that one.
std::vector<ReadTerminal> read_terminals(const std::string *key) {
  std::vector<ReadTerminal> terminals;
  Query q(std::string("select program,wert from global_settings where userid=0 and name=? ") +
          (key ? " and " + listed_key + "=?" : ""));
  q << name_setting;
  if (key) q << *key;
  Query_Row row;
  while ((q >> row).good()) {
    ReadTerminal t;
    read_columns(row, t.terminal.key, t.terminal.name);
    Query cell("select wert from global_settings where userid=0 and " + listed_key + "=? and name=? ");
    cell << t.terminal.key << cell_setting;
    Query_Row cell_row;
    if ((cell >> cell_row).good())
      read_columns(cell_row, t.terminal.cell_id);
    else
      t.cell_missing = true;
    terminals.push_back(t);
  }
  return terminals;
}

// The terminal as the list reads it; a missing cell reads as the "0" the list stores for it.
StoredRow terminal_as_listed(const TerminalSettings &listed) {
  const std::vector<ReadTerminal> now = read_terminals(&listed.key);
  return stored_as_listed(now.empty() ? std::nullopt : std::optional<TerminalSettings>(now.front().terminal), listed);
}

}  // namespace

bool operator==(const TerminalSettings &a, const TerminalSettings &b) {
  return a.key == b.key && a.name == b.name && a.cell_id == b.cell_id;
}

std::vector<TerminalSettings> load_terminal_settings() {
  std::vector<TerminalSettings> terminals;
  for (const ReadTerminal &t : read_terminals(nullptr)) {
    if (t.cell_missing) save_setting(t.terminal.key, cell_setting, "0");
    terminals.push_back(t.terminal);
  }
  return terminals;
}

TerminalSettings terminal_settings(const std::string &key) {
  TerminalSettings terminal{key, Global_Settings(0, key, name_setting).value()};
  terminal.cell_id = int64_from_text(Global_Settings(0, key, cell_setting).value().c_str());
  return terminal;
}

std::string sql_trim(const std::string &text) {
  Query q("select trim(?)");
  q << text;
  return q.FetchOne<std::string>();
}

bool terminal_name_taken(const std::string &key, const std::string &name) {
  Query q("select program from global_settings where userid=0 and program!=? and name=? and "
          "trim(lower(wert))=trim(lower(?))");
  q << key << name_setting << name;
  Query_Row row;
  return (q >> row).good();
}

void store_terminal_settings(const TerminalSettings &terminal) {
  save_setting(terminal.key, name_setting, terminal.name);
  save_setting(terminal.key, cell_setting, int64_text(terminal.cell_id));
}

StoredRow register_terminal(const std::string &key, const std::string &name, const CellRecord &cell) {
  return act_on_listed_rows([&cell] { return cell_as_shown(cell); },
                            [&] { store_terminal_settings({key, name, cell.id}); });
}

StoredRow store_listed_terminal(const TerminalSettings &listed, const std::string &name, const CellRecord &cell) {
  const auto check = [&] {
    const StoredRow found = terminal_as_listed(listed);
    return found == StoredRow::as_loaded ? cell_as_shown(cell) : found;
  };
  // A setting left as listed keeps its stored text (a cell "12abc" reads as 12).
  return act_on_listed_rows(check, [&] {
    if (name != listed.name) save_setting(listed.key, name_setting, name);
    if (cell.id != listed.cell_id) save_setting(listed.key, cell_setting, int64_text(cell.id));
  });
}

StoredRow delete_listed_terminal(const TerminalSettings &listed) {
  return act_on_listed_rows([&listed] { return terminal_as_listed(listed); }, [&listed] {
    Query q("delete from global_settings where userid=0 and " + listed_key + "=?");
    q << listed.key;
  });
}
