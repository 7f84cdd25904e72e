#ifndef NORVANE_RECORDS_DEVICE_TEXT_H
#define NORVANE_RECORDS_DEVICE_TEXT_H

// Names between the wrench's one-byte character set and UTF-8. The set agrees
// with ASCII except for the bytes in device_char_map; every other byte, UTF-8
// sequences included, passes unchanged.

#include <map>
#include <string>

// Device byte -> UTF-8 text: 0x60 "°", 0x7F "⏣".
const std::map<unsigned char, std::string> &device_char_map();

std::string device_to_utf8(const std::string &text);
std::string utf8_to_device(const std::string &text);
std::string strip_nul_bytes(const std::string &text);

#endif
