#ifndef NORVANE_DATASTORE_TERMINAL_STORE_H
#define NORVANE_DATASTORE_TERMINAL_STORE_H

// The registered terminals as the setup page edits them: the settings "terminal_name" and
// "cell_selection" that user 0 holds under each terminal key. Database errors leave every function.

#include "datastore/infrastructure_store.h"
#include "datastore/listed_row.h"

#include <string>
#include <vector>

struct TerminalSettings {
  std::string key;   // the terminal key, the settings' program
  std::string name;  // "terminal_name"
  int64_t cell_id = 0;  // "cell_selection"; 0: the operator chooses the cell per slot
};
bool operator==(const TerminalSettings &a, const TerminalSettings &b);

// Every terminal, in the order the database gives them; a missing "cell_selection" is stored as "0".
std::vector<TerminalSettings> load_terminal_settings();
// The terminal `key` as stored: an empty name when it is not registered. Never throws: what cannot
// be read counts as missing.
TerminalSettings terminal_settings(const std::string &key);
// The text as the database trims it (blanks only).
std::string sql_trim(const std::string &text);
// Whether a terminal other than `key` is named `name`, compared without case and outer blanks.
bool terminal_name_taken(const std::string &key, const std::string &name);
// Writes the name, then the cell, each replacing the stored value; no transaction.
void store_terminal_settings(const TerminalSettings &terminal);
// Registers the terminal under its name with the cell its chooser showed (none: chosen per slot),
// only while that cell is still stored so (cell_as_shown); else writes nothing.
StoredRow register_terminal(const std::string &key, const std::string &name, const CellRecord &cell);
// The setup page's change and deletion of the terminal its list showed as `listed`, done only while
// the terminal reads so (the other copy of the program may have deleted it, or registered it anew):
// a deleted terminal is not written back. The change writes the name and the cell its chooser showed,
// which must still be stored so, each only where it differs from the listed one; the deletion
// removes every user-0 setting of the terminal.
StoredRow store_listed_terminal(const TerminalSettings &listed, const std::string &name, const CellRecord &cell);
StoredRow delete_listed_terminal(const TerminalSettings &listed);

#endif
