#ifndef NORVANE_DATASTORE_TERMINAL_STORE_H
#define NORVANE_DATASTORE_TERMINAL_STORE_H

// The registered terminals as the setup page edits them: the settings "terminal_name" and
// "cell_selection" that user 0 holds under each terminal key. Database errors leave every function.

#include "datastore/listed_row.h"

#include <string>
#include <vector>

struct TerminalSettings {
  std::string key;   // the terminal key, the settings' program
  std::string name;  // "terminal_name"
  int cell_id = 0;   // "cell_selection"; 0: the operator chooses the cell per slot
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
// The setup page's change and deletion of the terminal its list showed as `listed`, done only while
// the terminal reads so (the other copy of the program may have deleted it, or registered it anew):
// a deleted terminal is not written back. The change writes `edited` (the same key); the deletion
// removes every user-0 setting of the terminal.
StoredRow store_listed_terminal(const TerminalSettings &listed, const TerminalSettings &edited);
StoredRow delete_listed_terminal(const TerminalSettings &listed);

#endif
