#ifndef NORVANE_RULES_TOLERANCE_BOUNDS_H
#define NORVANE_RULES_TOLERANCE_BOUNDS_H

// How far the fastener panel lets a tolerance reach. A torque tolerance window may reach up to
// 1.2 x the range maximum above the target (never more than 100 % of it) and down to 0.8 x the range
// minimum below it, in whole per cent or in tenths of the unit. An angle tolerance is bounded by
// 100 % or by the target angle. The bounds come with the diagnostic lines the panel prints.

#include <string>

struct ToleranceBounds {
  double upper = 0, lower = 0;  // each tolerance spin runs from 0 to its bound
  std::string trace;            // diagnostic lines, each ended by a line feed
};

// Per mille of the target that the window may reach above and below it (the bounds of a panel
// without a window to ask for its wrench).
struct PerMilleBounds {
  long upper = 0, lower = 0;
};
PerMilleBounds per_mille_bounds(float target, float minimum, float maximum);

// The torque bounds for a target (0 while the torque evaluation is off) within the range
// [minimum, maximum]. Per cent mode follows the whole-per-cent rule when the panel has an owner and
// the target is not 0, else the per-mille bounds; the absolute mode is in tenths of the unit.
ToleranceBounds torque_tolerance_bounds(bool absolute, bool has_owner, float target, float minimum, float maximum);

// The angle bound: 100 in the per cent mode, else the target angle (0 while the evaluation is off).
ToleranceBounds angle_tolerance_bounds(bool absolute, bool evaluation_on, float angle);

#endif
