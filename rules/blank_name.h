#ifndef NORVANE_RULES_BLANK_NAME_H
#define NORVANE_RULES_BLANK_NAME_H

#include <string>

// A name of nothing but white space, or none: the lists show no such row (or show it as nothing),
// so no library or infrastructure row is stored under it.
bool blank_name(const std::string &name);

#endif
