#include "auto_conversion.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <locale>
#include <sstream>

// The integer forms never look at the locale: %i, %u and %llu have no grouping or decimal point.

std::string int_text(int value) {
  char buf[100];
  std::snprintf(buf, sizeof buf, "%i", value);
  return buf;
}

std::string int64_text(std::int64_t value) { return std::to_string(value); }

std::string int_text_padded(int value, int width) {
  // Sized for any width: a zero-padded text may be as long as the width asks.
  int len = std::snprintf(nullptr, 0, "%0*i", width, value);
  std::string s(static_cast<std::size_t>(len) + 1, '\0');
  std::snprintf(&s[0], s.size(), "%0*i", width, value);
  s.resize(static_cast<std::size_t>(len));
  return s;
}

std::string bool_text(bool value) { return value ? "true" : "false"; }

std::string ulonglong_text(unsigned long long value) {
  char buf[100];
  std::snprintf(buf, sizeof buf, "%llu", value);
  return buf;
}

std::string unsigned_text(unsigned value) {
  char buf[100];
  std::snprintf(buf, sizeof buf, "%u", value);
  return buf;
}

std::string signed_int_text(int value, int null_value, bool sign) {
  if (value == null_value) return std::string();
  if (sign && value >= 0) return "+" + int_text(value);
  return int_text(value);
}

std::string double_text(double value) {
  // The classic locale keeps the "." whatever the process-wide or C++ global locale is.
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os << value;
  return os.str();
}

int int_from_text(const char *text) {
  const long v = std::strtol(text, nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

std::int64_t int64_from_text(const char *text) {
  static_assert(sizeof(long long) == sizeof(std::int64_t), "strtoll reads SQLite's integers whole");
  return std::strtoll(text, nullptr, 10);
}

double double_from_text(const char *text) {
  // A "C" locale of our own: the process-wide one stays as the user has it.
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
  return strtod_l(text, nullptr, c_locale);
}
