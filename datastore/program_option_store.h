#ifndef NORVANE_DATASTORE_PROGRAM_OPTION_STORE_H
#define NORVANE_DATASTORE_PROGRAM_OPTION_STORE_H

// The program's options as the settings store holds them: per user (the current one) under the
// program key "corvanteril", each a text. What a text means is rules/program_options.h's. SQL errors
// propagate.

#include <string>

// The stored text of option `name`, as the settings store gives it for one it lacks.
std::string stored_program_option(const char *name);
// Replaces the stored text of option `name`.
void store_program_option_text(const char *name, const std::string &text);

#endif
