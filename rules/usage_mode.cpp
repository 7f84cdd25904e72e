/*
 * Picks the usage mode from words found in the program path. Later checks override earlier ones,
 * so the full-mode word beats "debug", which beats "easy" and "admin".
 */
#include "rules/usage_mode.h"

const char *const full_mode_word = "full";

UsageMode usage_mode_from_path(const std::string &program_path) {
  auto has = [&](const char *word) { return program_path.find(word) != std::string::npos; };
  UsageMode mode = has("easy") ? UsageMode::easy : has("admin") ? UsageMode::admin : UsageMode::standard;
  if (has("debug")) mode = UsageMode::debug;
  if (has(full_mode_word)) mode = UsageMode::full;
  return mode;
}
