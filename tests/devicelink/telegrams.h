#ifndef NORVANE_TESTS_DEVICELINK_TELEGRAMS_H
#define NORVANE_TESTS_DEVICELINK_TELEGRAMS_H

// Telegrams as byte vectors for the device link tests.

#include "devicelink/telegram.h"

#include <vector>

using Bytes = std::vector<unsigned char>;

// A telegram with start byte, length, command, payload and a correct checksum.
inline Bytes telegram(unsigned char start, unsigned char command, const Bytes &payload) {
  Bytes t = {start, static_cast<unsigned char>(payload.size() + 1), command};
  for (unsigned char b : payload)
    t.push_back(b);
  unsigned sum = 0;
  for (unsigned char b : t)
    sum += b;
  t.push_back(static_cast<unsigned char>(sum));
  return t;
}

inline Bytes wrench(unsigned char command, const Bytes &payload = {}) {
  return telegram(TGM_START_WRENCH, command, payload);
}

// Splits a stream of well-formed telegrams (what the host wrote).
inline std::vector<Bytes> split_telegrams(const Bytes &stream) {
  std::vector<Bytes> out;
  for (size_t at = 0; at + 1 < stream.size();) {
    const size_t size = stream[at + 1] + 3u;
    out.emplace_back(stream.begin() + at, stream.begin() + std::min(at + size, stream.size()));
    at += size;
  }
  return out;
}

#endif
