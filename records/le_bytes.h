#ifndef NORVANE_RECORDS_LE_BYTES_H
#define NORVANE_RECORDS_LE_BYTES_H

// Little-endian fields of the wrench's telegrams and memory image. One set for the whole host side;
// the wrench simulator keeps its own on purpose, so that a fault shared by both sides cannot hide.

#include <cstdint>

inline uint16_t get_u16(const uint8_t *at) { return uint16_t(at[0] | (at[1] << 8)); }
inline uint32_t get_u24(const uint8_t *at) { return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16); }
inline uint32_t get_u32(const uint8_t *at) { return get_u24(at) | (uint32_t(at[3]) << 24); }

inline void put_u16(uint8_t *at, uint16_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}
inline void put_u32(uint8_t *at, uint32_t v) {
  put_u16(at, uint16_t(v));
  put_u16(at + 2, uint16_t(v >> 16));
}

#endif
