#ifndef NORVANE_RECORDS_FIELD_FIT_H
#define NORVANE_RECORDS_FIELD_FIT_H

// A value on its way into a field of the wrench. Values come from rows other programs write, so
// they may be anything a column holds: the check comes before any rounding or narrowing, since
// lround of 1e300 or of an infinity, or a cast of an int64 to 16 bits, yields an ordinary number
// the field holds and the wrench would take it for the value meant.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

template <class T> struct FieldValue {
  T value;    // what the field is given: the value, or the nearest one it holds (0 for NaN)
  bool fits;  // false: the field cannot hold the value, and it must not be written
};

// `value` (a real rounded to the nearest integer, halves away from zero) in a field of type T that
// holds low..high (T's own range by default; a narrower one for a bit field).
template <class T, class V>
FieldValue<T> field_value(V value, long long low = (long long)std::numeric_limits<T>::min(),
                          long long high = (long long)std::numeric_limits<T>::max()) {
  static_assert(std::is_integral<T>::value && sizeof(T) < sizeof(long long), "a field of the wrench");
  const auto nearest = [&](long long v) { return T(v < low ? low : v > high ? high : v); };
  if constexpr (std::is_floating_point<V>::value) {
    if (std::isnan(value)) return {nearest(0), false};
    // A half below low or above high would round out of the field; infinities compare as beyond.
    if (!(value > (long double)low - 0.5L)) return {T(low), false};
    if (!(value < (long double)high + 0.5L)) return {T(high), false};
    return {nearest(std::llround(value)), true};
  } else {
    static_assert(std::is_integral<V>::value, "a number");
    if constexpr (std::is_unsigned<V>::value) {
      if (value > (unsigned long long)high) return {T(high), false};
      return {nearest((long long)value), (long long)value >= low};
    } else {
      const long long v = value;
      return {nearest(v), v >= low && v <= high};
    }
  }
}

#endif
