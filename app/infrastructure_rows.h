#ifndef NORVANE_APP_INFRASTRUCTURE_ROWS_H
#define NORVANE_APP_INFRASTRUCTURE_ROWS_H

// The rows of the setup page's three lists: terminals ("Name", "Cell", "MAC"), placed wrenches
// ("ID", "Device type", "S/N", "Cell") and process steps ("ID", "Step", "Sequence", "Infrastructur").

#include "datastore/infrastructure_store.h"
#include "datastore/terminal_store.h"
#include "widgets/RowDataBase.h"

#include <string>

class TerminalRow : public RowDataBase {
 public:
  // The cell is read by its id (0: none); a missing cell is listed as none, so that the terminal
  // can be given another.
  explicit TerminalRow(const TerminalSettings &listed);
  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;

  TerminalSettings listed;  // as read, the cell by its id
  CellRecord cell;
};

// What the wrench list and the wrench form show of a placed wrench's serial: the unsigned number
// (one of 2^31 or more as it is), or unshown_sign for a stored value that is none.
std::string shown_serial(const PlacedWrench &wrench);

class InfrastructRow : public RowDataBase {
 public:
  explicit InfrastructRow(const PlacedWrench &wrench) : wrench(wrench) {}
  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;

  PlacedWrench wrench;
};

class ProcessRow : public RowDataBase {
 public:
  explicit ProcessRow(const ProcessStep &step) : step(step) {}
  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;

  ProcessStep step;
};

#endif
