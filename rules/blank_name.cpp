/*
 * Treats an empty name, or one of only blanks, tabs, CR and LF, as blank.
 */
#include "rules/blank_name.h"

bool blank_name(const std::string &name) { return name.find_first_not_of(" \t\r\n") == std::string::npos; }
