#ifndef NORVANE_DATASTORE_BUILTIN_LANGUAGE_H
#define NORVANE_DATASTORE_BUILTIN_LANGUAGE_H

// The built-in German language block, sent to a wrench in place of one built from the language
// database when that cannot be used. Its data are made at build time from data/languages/.

#include <array>
#include <cstdint>

constexpr uint32_t builtin_language_length = 9556;

// 00 08 00 20 44 45 00 00: the big font at 2048, the texts at 8192, the letters "DE".
extern const std::array<uint8_t, 8> builtin_language_header;
// The small font, the big font, then 125 German texts of 1 to 20 bytes.
extern const uint8_t builtin_language_data[builtin_language_length];

#endif
