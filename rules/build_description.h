#ifndef NORVANE_RULES_BUILD_DESCRIPTION_H
#define NORVANE_RULES_BUILD_DESCRIPTION_H

#include <string>

// Where and with what the program was built, for the version's tooltip: "build on: ", the build
// host's system and release, ", " and the compiler with its version.
std::string build_description();

#endif
