#ifndef WRENCH_SIM_BYTES_H
#define WRENCH_SIM_BYTES_H

// Little-endian fields and hex text for the simulator. Kept apart from the host's link code on
// purpose: a fault shared by both sides must not be able to hide.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wsim {

using Bytes = std::vector<uint8_t>;

void put_u16(uint8_t *at, uint16_t v);
void put_u32(uint8_t *at, uint32_t v);
uint16_t get_u16(const uint8_t *at);
uint32_t get_u32(const uint8_t *at);

void append_u16(Bytes &out, uint16_t v);
void append_u32(Bytes &out, uint32_t v);

// "AB 06 BF" style: upper-case pairs separated by single blanks.
std::string to_hex(const uint8_t *data, size_t n);
std::string to_hex(const Bytes &b);

// Reads hex pairs; blanks, commas and an optional "0x" before a pair are allowed.
// Throws std::invalid_argument on anything else or an odd digit count.
Bytes from_hex(const std::string &text);

} // namespace wsim

#endif
