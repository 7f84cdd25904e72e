#ifndef NORVANE_RULES_PLACED_WRENCHES_H
#define NORVANE_RULES_PLACED_WRENCHES_H

// The wrenches placed in production cells (p_infr_wrench) as the setup page lists and edits them, and
// the statements of its device type and serial number fields over the wrenches ever connected
// (devices). Serial numbers are unsigned 32-bit throughout. Database errors leave every function.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PlacedWrench {
  int id = 0;
  std::string type;  // the device type text as stored
  uint32_t serial = 0;
  int cell_id = 0;
  std::string cell_name;
};

// Every placed wrench whose cell exists; with a connected serial only the rows of that serial.
std::vector<PlacedWrench> load_placed_wrenches(std::optional<uint32_t> connected_serial);

// The device types of the devices table, one row per device (typed: those like the bound pattern).
std::string device_type_search_statement(bool typed);
// The serial numbers of the devices table in text order (typed: those like the bound pattern;
// of_type: then only those of the type bound next).
std::string serial_search_statement(bool typed, bool of_type);
// The device type recorded for a serial number, trimmed ("" for none); no such device throws code 100.
std::string device_type_of(uint32_t serial);

// Stores the type text as given.
void insert_placed_wrench(const std::string &type, uint32_t serial, int cell_id);
// Stores the type trimmed and the serial number as the same integer.
void update_placed_wrench(int id, const std::string &type, uint32_t serial, int cell_id);
void delete_placed_wrench(int id);

#endif
