#ifndef ARDELNIX_ZONE_OFFSET_DAYS_H
#define ARDELNIX_ZONE_OFFSET_DAYS_H

// The zone's standard offset (without daylight saving) remembered per day. Asking the zone costs a
// look at the zone file each time; a list or an export of thousands of time stamps asks once or
// twice per day it meets. While a table lives it is the current one of its thread, and points made
// from time values there (Zeitpunkt_new) take their offset from it. Live it only as long as the
// zone cannot change: one export, one fill.

#include <cstdint>
#include <ctime>
#include <unordered_map>

class ZoneOffsetDays {
 public:
  ZoneOffsetDays();
  ~ZoneOffsetDays();
  ZoneOffsetDays(const ZoneOffsetDays &) = delete;
  ZoneOffsetDays &operator=(const ZoneOffsetDays &) = delete;

  // The innermost living table of this thread; null when none.
  static ZoneOffsetDays *current();

  // Seconds east of Greenwich of standard time at t: t's UTC fields read back as local standard time.
  static int64_t ask_zone(std::time_t t);

  // As ask_zone, from the table when t's day is steady.
  int64_t standard_offset(std::time_t t);
  // Whether the standard offset holds from the start of the day before `day` (days from 1970-01-01,
  // as seconds / 86400) to the start of the day after it.
  bool steady(int64_t day);

 private:
  struct Day {
    bool steady;
    int64_t offset;
  };
  const Day &day_entry(int64_t day);

  std::unordered_map<int64_t, Day> days;
  ZoneOffsetDays *outer;
};

#endif
