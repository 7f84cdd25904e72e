/*
 * MD5 is computed incrementally. md5_init sets the chaining words and a zero count. md5_update
 * adds to the 64-bit bit count, runs transform on each full 64-byte block, and buffers the rest.
 * md5_final pads, appends the original length, reads the digest out little-endian and wipes the
 * state.
 */
#include "Misc/md5.h"

#include <cstring>

namespace {
// Per-step constants: the integer part of 2^32 * |sin(i + 1)|.
const std::uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Left rotations, four per round.
const int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n is always between 4 and 23 from S, so neither shift reaches 32.
std::uint32_t rotate_left(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void transform(std::uint32_t state[4], const unsigned char block[64]) {
  std::uint32_t x[16];
  // Message words are assembled little-endian, whatever the host byte order.
  for (int i = 0; i < 16; ++i)
    x[i] = std::uint32_t(block[4 * i]) | std::uint32_t(block[4 * i + 1]) << 8 | std::uint32_t(block[4 * i + 2]) << 16 |
           std::uint32_t(block[4 * i + 3]) << 24;

  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    // Each of the four rounds covers 16 steps, with its own mixing function and its own order of
    // message words in g.
    const int round = i / 16;
    std::uint32_t f;
    int g;
    switch (round) {
      case 0: f = (b & c) | (~b & d); g = i; break;
      case 1: f = (b & d) | (c & ~d); g = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
    }
    // The words rotate roles: d moves to a, c to d, b to c, and only b gets a fresh value.
    const std::uint32_t t = d;
    d = c;
    c = b;
    b = b + rotate_left(a + f + K[i] + x[g], S[round][i % 4]);
    a = t;
  }
  // The block's result is added to the incoming chaining words rather than replacing them.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  std::memset(x, 0, sizeof x);
}
}  // namespace

void md5_init(md5_state *s) {
  // Both count words must start at zero, since update derives the buffered byte count from them.
  s->count[0] = s->count[1] = 0;
  s->state[0] = 0x67452301;
  s->state[1] = 0xefcdab89;
  s->state[2] = 0x98badcfe;
  s->state[3] = 0x10325476;
}

void md5_update(md5_state *s, const void *data, std::size_t length) {
  const unsigned char *in = static_cast<const unsigned char *>(data);
  // After 70 bytes the count is 560 bits: 560 >> 3 = 70 and 70 & 63 = 6 bytes waiting.
  std::size_t index = (s->count[0] >> 3) & 0x3F;  // bytes already waiting in the buffer

  // The bit count is 64 bits in two words; bytes beyond 2^61 wrap as RFC 1321 says.
  const std::uint64_t bits = (std::uint64_t(s->count[1]) << 32 | s->count[0]) + (std::uint64_t(length) << 3);
  s->count[0] = std::uint32_t(bits);
  s->count[1] = std::uint32_t(bits >> 32);

  std::size_t i = 0;
  // Worked case: index 6 and length 200 give room 58. The buffer is filled and transformed, blocks
  // at 58 and 122 go straight from the input, and 14 bytes are left in the buffer (6 + 200 = 3 *
  // 64 + 14).
  const std::size_t room = 64 - index;
  if (length >= room) {
    std::memcpy(&s->buffer[index], in, room);
    transform(s->state, s->buffer);
    for (i = room; i + 63 < length; i += 64) transform(s->state, &in[i]);
    index = 0;
  }
  // When the input does not fill the buffer, i stays 0 and everything is appended at index.
  if (length > i) std::memcpy(&s->buffer[index], &in[i], length - i);
}

void md5_final(unsigned char digest[16], md5_state *s) {
  unsigned char bits[8];
  // The length is captured before padding changes the count, low byte first.
  for (int i = 0; i < 8; ++i) bits[i] = static_cast<unsigned char>(s->count[i / 4] >> (8 * (i % 4)));

  // Pad to 56 bytes mod 64: one 0x80 byte, then zeros; then the length before padding.
  static const unsigned char padding[64] = {0x80};
  const std::size_t index = (s->count[0] >> 3) & 0x3F;
  // Index 6 needs 50 padding bytes and index 60 needs 60, both reaching 56 mod 64. The 8 length
  // bytes then complete the last block and leave the buffer empty.
  md5_update(s, padding, index < 56 ? 56 - index : 120 - index);
  md5_update(s, bits, 8);

  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(s->state[i / 4] >> (8 * (i % 4)));
  // A wiped state must be passed to md5_init again before any reuse.
  std::memset(s, 0, sizeof *s);
}
