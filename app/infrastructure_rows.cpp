/*
 * Gives the setup page's three lists their rows: one row type each for terminals, placed wrenches
 * and process steps, each holding a copy of its record. column_value turns a column number into a
 * text or number cell, and any column past the last gives an empty handle.
 */
#include "app/infrastructure_rows.h"

#include "Misc/EntryValueIntString.h"
#include "rules/wrench_choice_text.h"
#include "win32_utf8.h"

namespace {

// Both helpers wrap the value in an EntryValueIntString, one from text and one from a number, so
// every column is shown by the same cell type.
cH_EntryValueBase text_cell(const std::string &text) { return cH_EntryValueBase(new EntryValueIntString(text)); }
cH_EntryValueBase number_cell(int64_t number) { return cH_EntryValueBase(new EntryValueIntString(number)); }

}  // namespace

std::string shown_serial(const PlacedWrench &wrench) {
  // The serial is printed in decimal only when serial_shown is set; otherwise the cell shows
  // unshown_sign, whatever number is stored.
  return wrench.serial_shown ? std::to_string(wrench.serial) : std::string(unshown_sign);
}

// find_cell gives nothing for an unknown id, and then the row keeps a default CellRecord, so the
// list shows no cell name and no error.
TerminalRow::TerminalRow(const TerminalSettings &listed)
    : listed(listed), cell(find_cell(listed.cell_id).value_or(CellRecord())) {}

// Columns 0 to 2 are the terminal name, the cell's name and the key; any other column, such as 3,
// gives an empty cell.
cH_EntryValueBase TerminalRow::column_value(unsigned column, const void *) const {
  switch (column) {
    case 0: return text_cell(listed.name);
    case 1: return text_cell(cell.name);
    case 2: return text_cell(listed.key);
    default: return cH_EntryValueBase();
  }
}

cH_EntryValueBase InfrastructRow::column_value(unsigned column, const void *) const {
  switch (column) {
    case 0: return number_cell(wrench.id);
    case 1: return text_cell(wrench.type);
    case 2: return text_cell(shown_serial(wrench));
    case 3: return text_cell(wrench.cell_name);
    default: return cH_EntryValueBase();
  }
}

cH_EntryValueBase ProcessRow::column_value(unsigned column, const void *) const {
  switch (column) {
    case 0: return number_cell(step.id);
    case 1: return text_cell(step.step);
    case 2: return text_cell(step.sequence_name);
    // The last column is neither id nor name alone: wrench_choice_text composes it from the step's
    // wrench id and cell name.
    case 3: return text_cell(wrench_choice_text(step.wrench_id, step.cell_name));
    default: return cH_EntryValueBase();
  }
}
