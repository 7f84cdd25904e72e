/*
 * edited_text compares the entry against exactly what shown_text produced, so an unchanged entry
 * returns the stored bytes.
 */
#include "rules/edited_text.h"

#include "win32_utf8.h"

std::string shown_text(const std::string &stored) {
  std::string shown = valid_utf8(stored);
  if (shown.size() <= entry_bytes) return shown;
  // A character cut by the bound goes whole.
  std::size_t end = entry_bytes;
  while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) --end;
  // Steps back over continuation bytes to the cut character's lead byte, which goes with the rest.
  shown.resize(end);
  return shown;
}

std::string edited_text(const std::string &stored, const std::string &entry_text) {
  return entry_text == shown_text(stored) ? stored : entry_text;
}
