/*
 * Defines the eight-byte header of the built-in language block.
 */
#include "datastore/builtin_language.h"

// The extern keeps this const array visible to other files when linking.
extern const std::array<uint8_t, 8> builtin_language_header = {0x00, 0x08, 0x00, 0x20, 'D', 'E', 0x00, 0x00};
