#ifndef NORVANE_DATASTORE_INFRASTRUCTURE_STORE_H
#define NORVANE_DATASTORE_INFRASTRUCTURE_STORE_H

// The infrastructure tables as the program reads and edits them: production cells (p_infr_cell), the
// wrenches placed in them (p_infr_wrench) and the process steps (p_infr_process_step: a named step
// that runs one sequence with one placed wrench), and the statements of the fields that search them.
// Serial numbers are unsigned 32-bit throughout. Database errors leave every function.
// A change or deletion of a listed wrench or step takes the row as its list showed it: another copy of
// the program may have put a new row under its id meanwhile, which is then left alone.

#include "datastore/listed_row.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// --- cells

// A production cell (a row of p_infr_cell) as the program passes it around.
struct CellRecord {
  std::string name;
  int64_t id = 0;  // 0: no cell

  CellRecord() = default;
  CellRecord(const std::string &name, int64_t id) : name(name), id(id) {}
};

// The cell of an id, its name read from the table; id 0 reads nothing and gives no cell. None when the
// row is missing: the cells are kept by others, and a terminal may name one that is gone.
std::optional<CellRecord> find_cell(int64_t id);

// The chooser's search: every cell, or (typed) those whose trimmed lower-case name is like the bound
// pattern; in the order of the trimmed lower-case names. Rows of id and name.
std::string cell_search_statement(bool typed);
// Whether a cell of this name exists, compared without case and without leading and trailing spaces.
bool cell_name_taken(const std::string &typed);
// Stores a new cell under the typed name without leading and trailing spaces; the cell as stored.
CellRecord insert_cell(const std::string &typed);
// Whether the cell a chooser showed (its id and name as read there) is still stored so; no cell (id 0)
// always is. For the writes that store a chosen cell's id, inside their transaction.
StoredRow cell_as_shown(const CellRecord &shown);

// --- wrenches placed in cells, and the wrenches ever connected (devices)

struct PlacedWrench {
  int64_t id = 0;
  std::string type;  // the device type text as stored
  uint32_t serial = 0;
  // False where the stored serial is no 32-bit number (stored_integer): `serial` is then 0 and the
  // list and the form show unshown_sign.
  bool serial_shown = true;
  int64_t cell_id = 0;
  std::string cell_name;
};
// Every column the list shows the same.
bool operator==(const PlacedWrench &a, const PlacedWrench &b);

// Every placed wrench, one whose cell is gone with cell name ""; with a connected serial only the rows
// of that serial.
std::vector<PlacedWrench> load_placed_wrenches(std::optional<uint32_t> connected_serial);

// The device types of the devices table, each once (typed: those like the bound pattern).
std::string device_type_search_statement(bool typed);
// The serial numbers of the devices table in text order (typed: those like the bound pattern;
// of_type: then only those of the type bound next).
std::string serial_search_statement(bool typed, bool of_type);
// The device type recorded for a serial number, trimmed ("" for none); no such device throws code 100.
std::string device_type_of(uint32_t serial);

// The cell is the one its chooser showed: nothing is written unless it is still stored so.
// Stores the type text as given.
StoredRow insert_placed_wrench(const std::string &type, uint32_t serial, const CellRecord &cell);
// Stores the type trimmed and the serial number as the same integer, in wrench `listed.id` when it
// still reads as listed; else writes nothing. Only what differs from the listed row is written: a
// column the form left as listed keeps its stored value.
StoredRow update_placed_wrench(const PlacedWrench &listed, const std::string &type, uint32_t serial,
                               const CellRecord &cell);
StoredRow delete_placed_wrench(const PlacedWrench &listed);

// --- process steps

struct ProcessStep {
  int64_t id = 0;
  std::string step;
  int64_t sequence_id = 0;
  std::string sequence_name;
  int64_t wrench_id = 0;
  std::string cell_name;  // of the wrench's cell
};
// Every column the list shows the same.
bool operator==(const ProcessStep &a, const ProcessStep &b);

// Every step, sequences marked deleted included. A step whose sequence or wrench is missing (left by an
// older program or another one of the line) is listed too, with that id 0 and no name, so that it can
// be mended; so is the cell name of a wrench whose cell is missing.
std::vector<ProcessStep> load_process_steps();

// Rows of (id, text) for the step, sequence and wrench fields (typed: those like the bound pattern).
std::string step_search_statement(bool typed);
std::string sequence_search_statement(bool typed);
// Its text column is the cell name, and a third the serial number: wrench_choice_text
// (rules/wrench_choice_text.h) makes the choice.
std::string wrench_choice_search_statement(bool typed);
// The assembly slot's step field: rows of (id, step) of the steps whose wrench is placed in the cell
// bound first (of_cell), then (typed) those like the pattern bound next; in step order. A step whose
// sequence is missing is not offered: nothing could run it.
std::string slot_step_search_statement(bool of_cell, bool typed);

// What a field of the step form showed of the row whose id it gives a write: the sequence by its
// name, the placed wrench by its cell's name and, where the field read it, its serial number.
struct ShownStepSequence {
  int64_t id = 0;
  std::string name;
};
bool operator==(const ShownStepSequence &a, const ShownStepSequence &b);
struct ShownStepWrench {
  int64_t id = 0;
  std::string cell_name;
  std::optional<uint32_t> serial;
};
bool operator==(const ShownStepWrench &a, const ShownStepWrench &b);
ShownStepWrench shown_step_wrench(const PlacedWrench &listed);
// Each compared, in the caller's transaction, with the row of its id read again; `offered`: as the
// sequence field offers it, a sequence marked deleted counting as gone.
StoredRow step_sequence_as_shown(const ShownStepSequence &shown, bool offered);
StoredRow step_wrench_as_shown(const ShownStepWrench &shown);

// Whether a step is named `name`, compared without case and outer blanks.
bool step_name_taken(const std::string &name);
// The writes of a step check, in their transaction, the step `listed`, and the sequence and the wrench
// as their fields showed them: nothing is written unless each still reads so.
// Stores the name as given.
StoredRow insert_process_step(const std::string &name, const ShownStepSequence &sequence,
                              const ShownStepWrench &wrench);
// Stores the name trimmed; like the wrench's change, only what differs from the listed row.
StoredRow update_process_step(const ProcessStep &listed, const std::string &name, const ShownStepSequence &sequence,
                              const ShownStepWrench &wrench);
StoredRow delete_process_step(const ProcessStep &listed);

// The names of the process steps that run sequence `id`, in name order; none when the database has
// no process step table.
std::vector<std::string> process_steps_of_sequence(int64_t id);

#endif
