/*
 * Maps words found in the program path to a usage mode number, checking debug and the full-mode
 * word last so that they override.
 */
#include "app/usage_mode.h"

const char *const full_mode_word = "full";

int usage_mode_from_path(const std::string &program_path) {
  auto has = [&](const char *word) { return program_path.find(word) != std::string::npos; };
  int mode = has("easy") ? 2 : has("admin") ? 1 : 0;
  if (has("debug")) mode = 3;
  if (has(full_mode_word)) mode = 4;
  return mode;
}
