#ifndef NORVANE_DATASTORE_DATABASE_CHOICE_H
#define NORVANE_DATASTORE_DATABASE_CHOICE_H

#include "platform/system_settings.h"

#include <functional>
#include <string>

// The main database in the working directory.
extern const char *const default_database_file;

// The main database file to open: `local_file` when it exists and is writable, else the path the
// system settings name (`configured`), else `local_file` all the same (opening creates a missing one).
std::string choose_database_file(const std::function<std::string()> &configured = registry_database_path,
                                 const std::string &local_file = default_database_file);

#endif
