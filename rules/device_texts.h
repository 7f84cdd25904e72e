#ifndef NORVANE_RULES_DEVICE_TEXTS_H
#define NORVANE_RULES_DEVICE_TEXTS_H

// What the window shows of the connected wrench: its nominal torque, versions, name and load
// counters as the labels take them (Pango markup unless said), and whether a status report means a
// transfer is under way. Numbers never follow the locale: "." is the decimal point.

#include <cstdint>
#include <string>

// "<b>60 N·m</b>": whole N·m, cut (199999 gives 199).
std::string nominal_markup(uint32_t nominal);
// "2.1.3" from version bytes {3, 1, 2, x}: byte 2 is the major number. Plain text.
std::string version_text(const uint8_t *version);
// "21.05" of device type and hardware revision. Plain text.
std::string hardware_text(uint8_t device_type, uint8_t revision);
// Thousandths with three decimals always kept: 12345 "12.345", -1500 "-1.500". Plain text.
std::string thousandths_text(int32_t value);
// "<b>%1</b>" of any text, escaped.
std::string bold_markup(const std::string &text);

// One column of "Top Loads": all three empty when the load is 0 or its time has no valid local date.
struct TopLoadTexts {
  std::string load, date, time;
};
TopLoadTexts top_load_texts(int32_t load, uint32_t time);

// The wrench's name as markup text: escaped, every byte that is not valid UTF-8 shown as "?".
std::string escaped_device_name(const std::string &name);
// The name in the top bar, as escaped_device_name shows it.
std::string device_name_markup(const std::string &name);

#endif
