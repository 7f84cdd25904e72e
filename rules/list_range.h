#ifndef NORVANE_RULES_LIST_RANGE_H
#define NORVANE_RULES_LIST_RANGE_H

// The torque bounds the library lists apply while a wrench is connected, so that the user does not
// pick fasteners or sequences the wrench would refuse. No widget here.

#include "records/wrench_ranges.h"

struct ListRange {
  bool active = false;  // false while no wrench is connected: no range test at all
  float lo = 0.0f;      // N·m
  float hi = 0.0f;      // N·m
};

// The bounds of the connected wrench: the wider of its range code (0.001 N·m taken as one tenth of the
// nominal torque) to its nominal torque, and its table rows for N·m and in·lb converted to N·m. A range
// code the table does not know runs from 0 to the nominal torque.
ListRange list_range(const WrenchState &wrench);

#endif
