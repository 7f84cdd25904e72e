#ifndef NORVANE_RULES_RESULTS_FILTER_H
#define NORVANE_RULES_RESULTS_FILTER_H

// The results list's date filter as the user left it: a field whose value cannot be read (a week
// 54, an impossible day) must neither end the program nor hide results.

#include "Misc/Datum.h"

#include <functional>
#include <string>

// What `read` gives when it is a valid date; otherwise (it throws, or gives an invalid date) the
// null date, which is no bound, with a line naming `field` on standard error. An empty field
// (the null date) is no bound without a word.
Ardelnix::Datum readable_bound(const std::function<Ardelnix::Datum()> &read, const std::string &field);

#endif
