#ifndef ARDELNIX_MISC_MD5_H
#define ARDELNIX_MISC_MD5_H

// MD5 message digest (RFC 1321), incremental:
//   md5_state s; md5_init(&s); md5_update(&s, data, n); ...; md5_final(digest, &s);

#include <cstddef>
#include <cstdint>

struct md5_state {
  std::uint32_t state[4];  // chaining words A, B, C, D
  std::uint32_t count[2];  // message length in bits, low word first
  unsigned char buffer[64];
};

void md5_init(md5_state *s);
// Any chunking gives the same digest.
void md5_update(md5_state *s, const void *data, std::size_t length);
// Writes the 16 digest bytes and clears the whole state to zero.
void md5_final(unsigned char digest[16], md5_state *s);

#endif
