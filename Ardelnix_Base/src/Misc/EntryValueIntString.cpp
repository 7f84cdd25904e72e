#include "Misc/EntryValueIntString.h"

#include "auto_conversion.h"

#include <cctype>
#include <climits>
#include <cstdlib>

EntryValueIntString::EntryValueIntString(int v) : int_(v), text_(int_text(v)) {}

EntryValueIntString::EntryValueIntString(const std::string &s) : int_(-1), text_(s) {
  const char *p = s.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (std::isdigit(static_cast<unsigned char>(*p))) {
    const long v = std::strtol(p, nullptr, 10);
    int_ = v > INT_MAX ? INT_MAX : int(v);
  }
}
