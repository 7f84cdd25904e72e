/*
 * Checks the MD5 routines against fixed digests, including lengths around the 64-byte block edge
 * and a million bytes, then checks that feeding the same input in pieces of any size gives the
 * same digest, and that md5_final zeroes the state. The helpers feed data through md5_init,
 * md5_update and md5_final in that order and render the digest as 32 lowercase hex characters.
 */
#include "Misc/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string hex(const unsigned char d[16]) {
  std::string s;
  char b[3];
  for (int i = 0; i < 16; ++i) {
    // Two hex digits plus the terminator fill b; a byte of 0x0d becomes "0d".
    std::snprintf(b, sizeof b, "%02x", d[i]);
    s += b;
  }
  return s;
}

// Digest of `data` fed in pieces of `chunk` bytes (0: all at once).
std::string md5_hex(const std::string &data, std::size_t chunk = 0) {
  md5_state s;
  md5_init(&s);
  // Empty input makes no update at all; chunk only stays nonzero so the loop's step can never be
  // zero.
  if (!chunk) chunk = data.size() ? data.size() : 1;
  // The last piece is cut short: 1000 bytes in chunks of 130 are seven of 130 and one of 90.
  for (std::size_t i = 0; i < data.size(); i += chunk) md5_update(&s, data.data() + i, std::min(chunk, data.size() - i));
  unsigned char d[16];
  md5_final(d, &s);
  return hex(d);
}

TEST(Md5, KnownDigests) {
  const struct {
    std::string text, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Lengths that put the padding and the length at both ends of a block.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto &c : cases) EXPECT_EQ(md5_hex(c.text), c.digest) << c.text.size() << " bytes";
}

TEST(Md5, AnyChunkingGivesTheSameDigest) {
  std::string data;
  unsigned x = 12345;
  for (int i = 0; i < 1000; ++i) {
    // A fixed seed gives the same 1000 bytes on every run.
    x = x * 1103515245u + 12345u;
    data += char(x >> 16);
  }
  const std::string whole = md5_hex(data);
  // Chunk sizes from 1 to 130 cross the 64-byte block size twice.
  for (std::size_t chunk = 1; chunk <= 130; ++chunk) EXPECT_EQ(md5_hex(data, chunk), whole) << "chunk " << chunk;

  // Uneven pieces, empty updates included.
  md5_state s;
  md5_init(&s);
  std::size_t pos = 0;
  // The pieces add up to exactly 1000 bytes; the zeros test empty updates.
  for (std::size_t piece : {0, 3, 61, 0, 64, 1, 200, 671}) {
    md5_update(&s, data.data() + pos, piece);
    pos += piece;
  }
  ASSERT_EQ(pos, data.size());
  unsigned char d[16];
  md5_final(d, &s);
  EXPECT_EQ(hex(d), whole);
}

TEST(Md5, FinalClearsTheState) {
  md5_state s;
  md5_init(&s);
  md5_update(&s, "secret", 6);
  unsigned char d[16];
  md5_final(d, &s);
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&s);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof s), std::vector<unsigned char>(sizeof s, 0));
}

}  // namespace
