#ifndef NORVANE_RULES_LISTED_ROW_OUTCOME_H
#define NORVANE_RULES_LISTED_ROW_OUTCOME_H

// What the user is told when an action on a list's row found the row changed or deleted elsewhere
// (another copy of the program on the same database): nothing was done, and the list is filled
// again so that it shows what is stored now.

#include "datastore/listed_row.h"

#include <functional>

// Whether the action took place (`found` is as_loaded); otherwise the box says why not and `refill`
// fills the list again.
bool acted_on_listed_row(StoredRow found, const std::function<void()> &refill);

#endif
