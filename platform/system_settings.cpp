/*
 * Searches the system configuration directories of $XDG_CONFIG_DIRS in order for the program's
 * settings file, then reads the "database" key of group Norvane from it with the key-file parser.
 */
#include "platform/system_settings.h"

#include "platform/key_file.h"

#include <sys/stat.h>

#include <cstdlib>

std::string system_config_file(const std::string &relative) {
  const char *env = std::getenv("XDG_CONFIG_DIRS");
  const std::string dirs = env && *env ? env : "/etc/xdg";
  std::string::size_type start = 0;
  // The <= lets an entry after a trailing colon be visited. Empty entries are skipped, so "/a::/b"
  // tries /a and then /b.
  while (start <= dirs.size()) {
    std::string::size_type end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;
    const std::string path = dir + "/" + relative;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is accepted, while a directory of
    // that name is passed over.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return "";
}

std::string registry_database_path() {
  const std::string file = system_config_file("Tessvold/Norvane.conf");
  return file.empty() ? "" : key_file_value_of(file, "Norvane", "database");
}
