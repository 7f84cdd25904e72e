#ifndef NORVANE_PLATFORM_USER_NAMES_H
#define NORVANE_PLATFORM_USER_NAMES_H

// Who runs the program, from the account of the effective user id. Both give "" when the account
// cannot be found.

#include <string>

// The login name; the user's id in the database is derived from it.
std::string user_login_name();
// The full name of the account, else the login.
std::string user_display_name();

// The full name is the GECOS field up to its first comma; when that part is empty (or there is no
// field at all), the login stands in.
std::string display_name_from_gecos(const char *gecos, const std::string &login);

#endif
