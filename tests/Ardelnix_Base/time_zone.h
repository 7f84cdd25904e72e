#ifndef NORVANE_TESTS_TIME_ZONE_H
#define NORVANE_TESTS_TIME_ZONE_H

// Puts the C library's local time into a zone for the rest of the test program's process.

#include <stdlib.h>
#include <time.h>

inline void set_zone(const char *tz) {
  setenv("TZ", tz, 1);
  tzset();
}

#endif
