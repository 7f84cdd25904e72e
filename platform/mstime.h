#ifndef NORVANE_PLATFORM_MSTIME_H
#define NORVANE_PLATFORM_MSTIME_H

#include <cstdint>

// Millisecond tick counter of a monotonic clock. Like a 32-bit tick count it
// wraps after about 49 days: compare ticks by difference, not by order.
uint32_t ms_ticks();

// Sleeps at least the given milliseconds (continues after signals).
void ms_sleep(uint32_t ms);

#endif
