/*
 * Reads CLOCK_MONOTONIC for millisecond ticks and whole steady seconds, sleeps with nanosleep, and
 * has PcClock's virtual methods call these, with the wall clock taken from std::time.
 * system_clock() returns one shared instance.
 */
#include "platform/mstime.h"

#include <cerrno>

namespace {
timespec monotonic_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}
}  // namespace

uint32_t ms_ticks() {
  const timespec now = monotonic_now();
  // Unsigned arithmetic: the truncation to 32 bits is the wrap of the tick count.
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void ms_sleep(uint32_t ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // nanosleep writes the unslept rest back into left, so after a signal the loop sleeps only for
  // what remained.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

std::time_t PcClock::seconds() const { return std::time(nullptr); }
std::time_t PcClock::steady_seconds() const { return monotonic_now().tv_sec; }
uint32_t PcClock::steady_ms() const { return ms_ticks(); }
void PcClock::sleep(uint32_t ms) const { ms_sleep(ms); }

const PcClock &system_clock() {
  static const PcClock clock;
  return clock;
}
