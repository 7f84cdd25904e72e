/*
 * Caches the zone's standard offset per day. Each new day costs two zone lookups, and only days
 * whose two samples differ ask the zone again for each time stamp. Living tables form a per-thread
 * stack through outer, so they must end in reverse order of creation.
 */
#include "zone_offset_days.h"

namespace {
thread_local ZoneOffsetDays *innermost = nullptr;

int64_t day_of(std::time_t t) {
  const int64_t s = int64_t(t);
  // Floor division, so -1 s falls on day -1, not day 0.
  return s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
}
} // namespace

ZoneOffsetDays::ZoneOffsetDays() : outer(innermost) { innermost = this; }

ZoneOffsetDays::~ZoneOffsetDays() { innermost = outer; }

ZoneOffsetDays *ZoneOffsetDays::current() { return innermost; }

int64_t ZoneOffsetDays::ask_zone(std::time_t t) {
  std::tm g{};
  if (!gmtime_r(&t, &g)) return 0;
  g.tm_isdst = 0;
  return int64_t(t) - int64_t(std::mktime(&g));
}

const ZoneOffsetDays::Day &ZoneOffsetDays::day_entry(int64_t day) {
  auto known = days.find(day);
  if (known == days.end()) {
    const int64_t before = ask_zone(std::time_t((day - 1) * 86400)), after = ask_zone(std::time_t((day + 2) * 86400));
    known = days.emplace(day, Day{before == after, before}).first;
  }
  return known->second;
}

bool ZoneOffsetDays::steady(int64_t day) { return day_entry(day).steady; }

int64_t ZoneOffsetDays::standard_offset(std::time_t t) {
  const Day &d = day_entry(day_of(t));
  return d.steady ? d.offset : ask_zone(t);
}
