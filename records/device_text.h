#ifndef NORVANE_RECORDS_DEVICE_TEXT_H
#define NORVANE_RECORDS_DEVICE_TEXT_H

// Names between the wrench's one-byte character set and UTF-8. The set agrees
// with ASCII except for the bytes in device_char_map; every other byte, UTF-8
// sequences included, passes unchanged.

#include <map>
#include <string>

// "⏣" (U+23E3), the wrench's 0x7F: before a fastener's name it marks a single fastener put into the
// wrench as a sequence of its own.
inline constexpr char single_fastener_glyph[] = "\xE2\x8F\xA3";
bool begins_with_single_fastener_glyph(const std::string &name);

// Device byte -> UTF-8 text: 0x60 "°", 0x7F single_fastener_glyph.
const std::map<unsigned char, std::string> &device_char_map();

std::string device_to_utf8(const std::string &text);
std::string utf8_to_device(const std::string &text);
std::string strip_nul_bytes(const std::string &text);

#endif
