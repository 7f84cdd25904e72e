#ifndef NORVANE_RULES_CELL_RECORD_H
#define NORVANE_RULES_CELL_RECORD_H

// A production cell (a row of p_infr_cell) as the program passes it around, and the statements of
// the cell chooser.

#include <string>

struct CellRecord {
  std::string name;
  int id = 0;  // 0: no cell

  CellRecord() = default;
  CellRecord(const std::string &name, int id) : name(name), id(id) {}
  // The cell of an id, its name read from the table; id 0 reads nothing. A missing row throws the
  // query layer's error for an empty result (code 100).
  explicit CellRecord(int id);
};

// The chooser's search: every cell, or (typed) those whose trimmed lower-case name is like the bound
// pattern; in the order of the trimmed lower-case names. Rows of id and name.
std::string cell_search_statement(bool typed);
// Whether a cell of this name exists, compared without case and without leading and trailing spaces.
bool cell_name_taken(const std::string &typed);
// Stores a new cell under the typed name without leading and trailing spaces; its id.
int insert_cell(const std::string &typed);

#endif
