/*
 * Hashes the whole string in one update and returns the digest's sixteen bytes as an unencoded
 * string.
 */
#include "datastore/md5_digest.h"

#include "Misc/md5.h"

std::string md5_digest(const std::string &text) {
  md5_state state;
  md5_init(&state);
  md5_update(&state, text.data(), text.size());
  unsigned char digest[16];
  md5_final(digest, &state);
  return std::string(reinterpret_cast<const char *>(digest), sizeof digest);
}
