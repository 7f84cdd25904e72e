/*
 * Looks up the effective user's passwd entry on every call and takes the login name and a display
 * name from it.
 */
#include "platform/user_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>

std::string user_login_name() {
  const passwd *account = getpwuid(geteuid());
  return account && account->pw_name ? account->pw_name : "";
}

std::string user_display_name() {
  const passwd *account = getpwuid(geteuid());
  if (!account || !account->pw_name) return "";
  return display_name_from_gecos(account->pw_gecos, account->pw_name);
}

std::string display_name_from_gecos(const char *gecos, const std::string &login) {
  // strcspn gives the length up to the first comma, or the whole field. For example, "Full
  // Name,Room 4" gives "Full Name", while ",Room 4" falls back to the login.
  const std::string full_name = gecos ? std::string(gecos, std::strcspn(gecos, ",")) : "";
  return full_name.empty() ? login : full_name;
}
