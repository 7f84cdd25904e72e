#ifndef NORVANE_APP_USAGE_MODE_H
#define NORVANE_APP_USAGE_MODE_H

#include <string>

// The word of the program path that asks for the full mode (the run directory's link
// "norvane-full").
extern const char *const full_mode_word;

// The usage mode the program path asks for, by case-sensitive words anywhere in it, directories
// included: 0 standard, 1 "admin", 2 "easy" (over "admin"), then 3 "debug" and 4 the full-mode word,
// each later word winning over the earlier ones.
int usage_mode_from_path(const std::string &program_path);

#endif
