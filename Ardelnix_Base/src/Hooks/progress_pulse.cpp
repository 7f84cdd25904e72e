/*
 * Holds a single optional callback that long-running work calls to pulse a progress display.
 */
#include "Hooks/progress_pulse.h"

#include <utility>

namespace {
std::function<void()> &pulse_hook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void set_progress_pulse(std::function<void()> pulse) { pulse_hook() = std::move(pulse); }

void progress_pulse() {
  // Does nothing while no pulse is registered, as in headless runs.
  if (pulse_hook()) pulse_hook()();
}
