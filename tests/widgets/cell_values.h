#ifndef NORVANE_TESTS_WIDGETS_CELL_VALUES_H
#define NORVANE_TESTS_WIDGETS_CELL_VALUES_H

// Cell values of the classes the table export tells apart, made short for test tables.

#include "Misc/EntryValueFixed.h"
#include "Misc/EntryValueIntString.h"
#include "Misc/EntryValueTimeStamp.h"

#include <ctime>
#include <string>

namespace cell_values {

template <int N, bool Flag = false>
cH_EntryValueBase fixed(int scaled) {
  return cH_EntryValueBase(new EntryValueFixed<N, double, long, Flag>(fixedpoint<N>::from_scaled(scaled)));
}
inline cH_EntryValueBase int_string(int n) { return cH_EntryValueBase(new EntryValueIntString(n)); }
inline cH_EntryValueBase int_string(const char *text) {
  return cH_EntryValueBase(new EntryValueIntString(std::string(text)));
}
inline cH_EntryValueBase stamp(const Zeitpunkt_new &t) { return cH_EntryValueBase(new EntryValueTimeStamp(t)); }

// The time value of these local wall-clock fields.
inline std::time_t local_time_value(int day, int month, int year, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The point of these local wall-clock fields, as a list row holds a time read from the wrench.
inline Zeitpunkt_new local(int day, int month, int year, int hour, int minute, int second) {
  return Zeitpunkt_new(local_time_value(day, month, year, hour, minute, second));
}

}  // namespace cell_values

#endif
