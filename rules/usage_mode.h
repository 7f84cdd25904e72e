#ifndef NORVANE_RULES_USAGE_MODE_H
#define NORVANE_RULES_USAGE_MODE_H

#include "devicelink/UsageMode.h"

#include <string>

// The word of the program path that asks for the full mode (the run directory's link
// "norvane-full").
extern const char *const full_mode_word;

// The usage mode the program path asks for, by case-sensitive words anywhere in it, directories
// included: "admin", "easy" (over "admin"), then "debug" and the full-mode word, each later word
// winning over the earlier ones; none of them: the standard mode.
UsageMode usage_mode_from_path(const std::string &program_path);

#endif
