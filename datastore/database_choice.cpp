/*
 * Picks the main database path; the configured lookup runs only when the local file fails its
 * access check.
 */
#include "datastore/database_choice.h"

#include "win32_utf8.h"

const char *const default_database_file = "norvane.db";

std::string choose_database_file(const std::function<std::string()> &configured, const std::string &local_file) {
  if (access_utf8(local_file, 2) == 0) return local_file;
  const std::string path = configured();
  return path.empty() ? local_file : path;
}
