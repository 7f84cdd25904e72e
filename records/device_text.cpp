/*
 * Converts names between the wrench's byte set and UTF-8 by plain substring replacement over
 * device_char_map, in both directions, and strips NUL bytes.
 */
#include "records/device_text.h"

#include <algorithm>

namespace {

void replace_all(std::string &text, const std::string &from, const std::string &to) {
  // Searching resumes after the inserted text, so a replacement is never scanned again.
  for (std::string::size_type at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

const std::map<unsigned char, std::string> &device_char_map() {
  static const std::map<unsigned char, std::string> map = {{0x60, "\xC2\xB0"}, {0x7F, single_fastener_glyph}};
  return map;
}

bool begins_with_single_fastener_glyph(const std::string &name) {
  // sizeof counts the terminating NUL, so exactly the three glyph bytes are compared; a shorter
  // name compares unequal.
  return name.compare(0, sizeof single_fastener_glyph - 1, single_fastener_glyph) == 0;
}

std::string device_to_utf8(const std::string &text) {
  std::string result = text;
  for (const auto &entry : device_char_map())
    replace_all(result, std::string(1, static_cast<char>(entry.first)), entry.second);
  return result;
}

std::string utf8_to_device(const std::string &text) {
  std::string result = text;
  for (const auto &entry : device_char_map())
    replace_all(result, entry.second, std::string(1, static_cast<char>(entry.first)));
  return result;
}

std::string strip_nul_bytes(const std::string &text) {
  std::string result = text;
  // Removes every NUL anywhere in the text, not only trailing ones.
  result.erase(std::remove(result.begin(), result.end(), '\0'), result.end());
  return result;
}
