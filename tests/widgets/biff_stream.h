/*
 * Splits a stream into records. Each record is a four-byte header, a little-endian 16-bit id and a
 * 16-bit payload length, followed by that many payload bytes. ids, u16_at and u32_at read results
 * back for assertions, and hex prints bytes as space-separated uppercase pairs.
 */
#ifndef NORVANE_TESTS_WIDGETS_BIFF_STREAM_H
#define NORVANE_TESTS_WIDGETS_BIFF_STREAM_H

// A workbook stream taken apart into its records, and bytes written as hex, for the kit's tests.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace biff_test {

struct Record {
  size_t offset;  // of its header in the stream
  uint16_t id;
  std::vector<uint8_t> payload;
};

inline std::vector<Record> records(const std::vector<uint8_t> &stream) {
  std::vector<Record> out;
  for (size_t at = 0; at + 4 <= stream.size();) {
    const uint16_t id = uint16_t(stream[at] | stream[at + 1] << 8);
    const size_t length = size_t(stream[at + 2] | stream[at + 3] << 8);
    // A record whose length runs past the end stops the walk, so a truncated tail is dropped
    // rather than read out of range. For example, header 09 08 10 00 at offset 0 needs 20 bytes,
    // so a 12-byte stream yields no record.
    if (at + 4 + length > stream.size()) break;
    out.push_back({at, id, std::vector<uint8_t>(stream.begin() + long(at) + 4, stream.begin() + long(at + 4 + length))});
    at += 4 + length;
  }
  return out;
}

inline std::vector<uint16_t> ids(const std::vector<Record> &rs) {
  std::vector<uint16_t> out;
  for (const Record &r : rs) out.push_back(r.id);
  return out;
}

inline uint32_t u32_at(const std::vector<uint8_t> &b, size_t at) {
  // at() throws std::out_of_range when fewer than four bytes follow, so a short payload fails the
  // test instead of reading past it.
  return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}
inline uint16_t u16_at(const std::vector<uint8_t> &b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

// "09 08 10 00 ..."
inline std::string hex(const std::vector<uint8_t> &bytes) {
  std::string s;
  char two[4];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02X", b);
    if (!s.empty()) s += ' ';
    s += two;
  }
  return s;
}

}  // namespace biff_test

#endif
