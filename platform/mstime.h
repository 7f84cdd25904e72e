#ifndef NORVANE_PLATFORM_MSTIME_H
#define NORVANE_PLATFORM_MSTIME_H

#include <cstdint>
#include <ctime>

// Millisecond tick counter of a monotonic clock. Like a 32-bit tick count it
// wraps after about 49 days: compare ticks by difference, not by order.
uint32_t ms_ticks();

// Sleeps at least the given milliseconds (continues after signals).
void ms_sleep(uint32_t ms);

// The time the wrench link and its conversation go by: the wall clock's seconds
// (the wrench's clock, the image's time base), the monotonic seconds (when the
// idle handler steps the link next) and the link's pauses in milliseconds. The
// program runs on system_clock(); a test hands in a clock of its own and turns it
// on instead of waiting for the second to pass. The transports' read and write
// time-outs stay on ms_ticks: they bound real waits on a device.
class PcClock {
public:
  virtual ~PcClock() = default;
  // Seconds since 1970.
  virtual std::time_t seconds() const;
  // Whole seconds of the monotonic clock, which setting the PC's clock does not
  // move: for waits, never for a moment of the day.
  virtual std::time_t steady_seconds() const;
  // Milliseconds of the same monotonic clock, wrapping like ms_ticks: how long a wait of the link
  // has run, whatever came on the line meanwhile.
  virtual uint32_t steady_ms() const;
  // Like ms_sleep.
  virtual void sleep(uint32_t ms) const;
};

// The real clock, for the whole process.
const PcClock &system_clock();

#endif
