#ifndef NORVANE_RULES_KEY_MESSAGES_H
#define NORVANE_RULES_KEY_MESSAGES_H

// The wrench's sixteen message states (E01..E16) and the 64-byte block they travel in, without the
// widgets. Little-endian:
//    0-1  kept
//    2-3  current mask: bit n is message n, 0 = active
//    4-59 fourteen time stamps of messages 0..13, seconds since 1970; 0xFFFFFFFF = none
//   60-63 acknowledged mask: the low 16 bits, 0 = acknowledged; the high 16 bits kept
// Only E01..E14 are listed; E15 and E16 are always written inactive and unacknowledged.

#include "Zeitpunkt_new.h"
#include "records/device_type.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

using MessageBlock = std::array<uint8_t, 64>;

struct KeyMessage {
  // number 0..15 (E01 is 0), -1 accepted (bit 0); text "N - Message", description
  // "N - Description:<bit>", no time, neither active nor acknowledged.
  explicit KeyMessage(int number = -1);
  int number;
  int bit;
  std::string text;
  Zeitpunkt_new time_stamp;
  std::string description;
  bool active = false;
  bool acknowledged = false;
};

constexpr int listed_messages = 14;
using KeyMessages = std::map<int, KeyMessage>;
// Records 0..13 as constructed.
KeyMessages fresh_key_messages();

// "Norvane" for the KESTRO Q87, "Q87" for the VARNHOLTEK Q87, else the translated "tool".
std::string device_word(DeviceType device_type);
// Translated names and explanations 0..15, the explanations naming the device.
std::map<int, std::string> message_names();
std::map<int, std::string> message_explanations(const std::string &device_word);

// Takes the block into the records 0..13: states, names, explanations and, for an active message,
// its time (none for 0xFFFFFFFF); an inactive message keeps the time it had.
void decode_messages(const MessageBlock &block, const std::map<int, std::string> &names,
                     const std::map<int, std::string> &explanations, KeyMessages &messages);
// Writes the records' states and times into the block; bytes 0-1 and the high half of the
// acknowledged mask stay.
void encode_messages(const KeyMessages &messages, MessageBlock &block);

// The local time of a stamp, kept with the zone's offset of that instant so that it goes back to
// the same stamp (also in the hour a clock change repeats); none for 0xFFFFFFFF.
Zeitpunkt_new stamp_time(uint32_t stamp);
// The stamp of a time; 0xFFFFFFFF for a time without a valid date.
uint32_t time_stamp(const Zeitpunkt_new &time);

// "E01".."E16".
std::string message_code(int number);
// "active", " / acknowledged", "active / acknowledged" or empty (translated).
std::string message_status(const KeyMessage &message);
// The name listed: the translated "<not used>" for E09 while a wrench of type 21 is connected.
std::string message_name_listed(const KeyMessage &message, bool type_21_connected);

#endif
