#include "Misc/EntryValue_easy.h"

#include "auto_conversion.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <locale.h>
#include <stdexcept>
#include <strings.h>

namespace EntryValue_easy {

namespace {
void require_text(const std::string &text) {
  if (text.empty()) throw std::out_of_range(text);
}

long to_long(const std::string &text) { return std::strtol(text.c_str(), nullptr, 10); }

int to_int(const std::string &text) {
  const long v = to_long(text);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

// strtod in the "C" locale without touching the process-wide one.
double c_strtod(const std::string &text) {
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
  return strtod_l(text.c_str(), nullptr, c_locale);
}

bool one_of(const std::string &text, std::initializer_list<const char *> words) {
  for (const char *w : words)
    if (strcasecmp(text.c_str(), w) == 0) return true;
  return false;
}
} // namespace

std::string to_text(int v) { return int_text(v); }
std::string to_text(double v) { return double_text(v); }
std::string to_text(bool v) { return bool_text(v); }

void from_text(const std::string &text, std::string &v) { v = text; }
void from_text(const std::string &, nil &) {}

void from_text(const std::string &text, int &v) {
  require_text(text);
  v = to_int(text);
}

void from_text(const std::string &text, long &v) {
  require_text(text);
  v = to_long(text);
}

void from_text(const std::string &text, double &v) {
  require_text(text);
  v = c_strtod(text);
}

void from_text(const std::string &text, float &v) {
  require_text(text);
  v = float(c_strtod(text));
}

void from_text(const std::string &text, bool &v) {
  require_text(text);
  if (one_of(text, {"true", "yes", "ja", "t"}))
    v = true;
  else if (one_of(text, {"false", "no", "nein", "f"}))
    v = false;
  else {
    std::cerr << "strange bool value: \"" << text << "\"\n";
    v = to_int(text) != 0;
  }
}

} // namespace EntryValue_easy
