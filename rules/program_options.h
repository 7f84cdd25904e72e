#ifndef NORVANE_RULES_PROGRAM_OPTIONS_H
#define NORVANE_RULES_PROGRAM_OPTIONS_H

// The program's options, stored per user under the program key "corvanteril"
// (datastore/program_option_store.h): "1" for on, "0" for off. A stored value counts as on when it
// reads as a decimal integer other than 0, so a missing or unreadable one is off. SQL errors of a
// store propagate.

#include <string>

extern const char option_delete_on_connect[];      // "del_on_connect"
extern const char option_connected_device_only[];  // "sel_data_by_serno"
extern const char option_save_assembly_object[];   // "save_asembly_object_data"

// Whether a stored text counts as on.
bool option_value_on(const std::string &stored);
bool program_option(const char *name);
void store_program_option(const char *name, bool on);

#endif
