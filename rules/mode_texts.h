#ifndef NORVANE_RULES_MODE_TEXTS_H
#define NORVANE_RULES_MODE_TEXTS_H

// The texts of a fastener's mode byte (byte 12): the operating mode in bits 0-1 and the measurement
// method in bits 2-3, as the fastener panel offers them and the lists show them. Translated at each
// call, so they follow the language active then.

#include <map>
#include <string>

// The operating modes the panel offers: 0 "Indicating", 1 "Peak-hold". Click (2) and "not set" (3)
// are shown, never offered.
std::map<int, std::string> mode_texts();
// The measurement methods, keyed by their bits left in place: 0, 4, 8 and 12.
std::map<int, std::string> method_texts();

// Text of bits 0-1: "Indicating", "Peak-hold", "Click", "not set".
std::string operating_mode_name(int mode_byte);
// Text of bits 2-3: "Torque", "Angle", "Torque(+Angle)", "Angle(+Torque)".
std::string measurement_method_name(int mode_byte);

#endif
