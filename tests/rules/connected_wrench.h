#ifndef NORVANE_TESTS_RULES_CONNECTED_WRENCH_H
#define NORVANE_TESTS_RULES_CONNECTED_WRENCH_H

#include "records/wrench_ranges.h"

// A wrench connected with its range code (nominal N·m x 100) and nominal torque (0.001 N·m).
inline WrenchState wrench_of(int32_t range_code, uint32_t nominal) {
  WrenchState w;
  w.connected = true;
  w.range_code = range_code;
  w.nominal_torque = nominal;
  return w;
}

#endif
