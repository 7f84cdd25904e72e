#include "datastore/terminal_store.h"

#include "FetchIStream_common.h"
#include "Global_Settings.h"
#include "auto_conversion.h"

#include <cstdlib>

namespace {

const char *const name_setting = "terminal_name";
const char *const cell_setting = "cell_selection";

void save_setting(const std::string &key, const char *name, const std::string &value) {
  Global_Settings::save_value(0, key, name, value);
}

}  // namespace

std::vector<TerminalSettings> load_terminal_settings() {
  std::vector<TerminalSettings> terminals;
  Query q("select program,wert from global_settings where userid=0 and name=? ");
  q << name_setting;
  Query_Row row;
  while ((q >> row).good()) {
    TerminalSettings t;
    row >> t.key >> t.name;
    Query cell("select wert from global_settings where userid=0 and program=? and name=? ");
    cell << t.key << cell_setting;
    Query_Row cell_row;
    if ((cell >> cell_row).good())
      cell_row >> t.cell_id;
    else
      save_setting(t.key, cell_setting, "0");
    terminals.push_back(t);
  }
  return terminals;
}

TerminalSettings terminal_settings(const std::string &key) {
  TerminalSettings terminal{key, Global_Settings(0, key, name_setting).value()};
  terminal.cell_id = std::atoi(Global_Settings(0, key, cell_setting).value().c_str());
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
  save_setting(terminal.key, cell_setting, int_text(terminal.cell_id));
}

void delete_terminal_settings(const std::string &key) {
  Query q("delete from global_settings where userid=0 and program=?");
  q << key;
}
