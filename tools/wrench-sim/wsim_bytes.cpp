/*
 * Packs and unpacks 16- and 32-bit values least significant byte first, either into a buffer at a
 * given pointer or appended to a Bytes vector, and converts between bytes and hex text. from_hex
 * reads back what to_hex writes.
 */
#include "wsim_bytes.h"

#include <cctype>
#include <stdexcept>

namespace wsim {

void put_u16(uint8_t *at, uint16_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}

void put_u32(uint8_t *at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    at[i] = uint8_t(v >> (8 * i));
}

// Example: the bytes 34 12 give 0x1234.
uint16_t get_u16(const uint8_t *at) { return uint16_t(at[0] | (at[1] << 8)); }

uint32_t get_u32(const uint8_t *at) {
  return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

void append_u16(Bytes &out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void append_u32(Bytes &out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(v >> (8 * i)));
}

// Example: {0xAB, 0x06} gives "AB 06". reserve(n * 3) covers two digits and a blank for each byte.
std::string to_hex(const uint8_t *data, size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(n * 3);
  for (size_t i = 0; i < n; ++i) {
    if (i)
      s += ' ';
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

std::string to_hex(const Bytes &b) { return to_hex(b.data(), b.size()); }

static int hex_digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// high holds the first digit of a pair that is still waiting for its second, or -1 between pairs.
// A byte is pushed only when its second digit arrives.
Bytes from_hex(const std::string &text) {
  Bytes out;
  int high = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // "0x" is skipped only between pairs, so "0x0a" reads as 0A. Inside a pair the '0' counts as a
    // digit, and the 'x' then throws.
    if (high < 0 && c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      ++i;
      continue;
    }
    // A blank or comma inside a pair throws, so "A B" is refused rather than read as AB.
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in \"" + text + "\"");
      continue;
    }
    int d = hex_digit(c);
    if (d < 0)
      throw std::invalid_argument("not a hex digit '" + std::string(1, c) + "' in \"" + text + "\"");
    if (high < 0) {
      high = d;
    } else {
      out.push_back(uint8_t(high << 4 | d));
      high = -1;
    }
  }
  if (high >= 0)
    throw std::invalid_argument("odd number of hex digits in \"" + text + "\"");
  return out;
}

} // namespace wsim
