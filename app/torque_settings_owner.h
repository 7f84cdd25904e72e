#ifndef NORVANE_APP_TORQUE_SETTINGS_OWNER_H
#define NORVANE_APP_TORQUE_SETTINGS_OWNER_H

#include "records/wrench_ranges.h"

// The window a fastener panel is bound to, as the panel sees it: the wrench connected to it. The
// main window answers from its conversation with the wrench; tests answer with a fake.
class torque_settings_owner {
 public:
  virtual ~torque_settings_owner() = default;
  virtual WrenchState connected_wrench() const = 0;
};

#endif
