#ifndef NORVANE_PLATFORM_SYSTEM_SETTINGS_H
#define NORVANE_PLATFORM_SYSTEM_SETTINGS_H

// The machine-wide settings an administrator gives the program: the key file
// "Tessvold/Norvane.conf" in the system configuration directories, group [Norvane].

#include <string>

// The file `relative` in the first directory of $XDG_CONFIG_DIRS (":"-separated, /etc/xdg when unset
// or empty) that holds it as a regular file; "" when none does. Relative entries are not looked at:
// they would name a file in whatever directory the program was started from.
std::string system_config_file(const std::string &relative);

// Key "database" of that file: the main database to use when the one in the working directory is not
// writable. "" when the file or the key is missing or unreadable.
std::string registry_database_path();

#endif
