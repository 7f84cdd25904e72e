#include "Misc/EntryValueIntString.h"

#include "auto_conversion.h"

#include <cctype>

EntryValueIntString::EntryValueIntString(int v) : int_(v), text_(int_text(v)) {}

EntryValueIntString::EntryValueIntString(const std::string &s) : int_(-1), text_(s) {
  const char *p = s.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (std::isdigit(static_cast<unsigned char>(*p))) int_ = int_from_text(p);
}
