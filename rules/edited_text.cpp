#include "rules/edited_text.h"

#include "win32_utf8.h"

std::string shown_text(const std::string &stored) { return valid_utf8(stored); }

std::string edited_text(const std::string &stored, const std::string &entry_text) {
  return entry_text == shown_text(stored) ? stored : entry_text;
}
