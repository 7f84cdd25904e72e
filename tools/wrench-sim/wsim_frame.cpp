/*
 * Lays telegrams out on the wire and reads host telegrams back byte by byte. encode() writes
 * start, length, command, payload and checksum. FrameReader is a state machine in which pos_
 * counts the bytes taken of the current telegram, and the checksum is checked before the telegram
 * is copied into last_.
 */
#include "wsim_frame.h"

#include "Misc/Check.h"

namespace wsim {

// The sum is truncated to its low 8 bits: AB + 02 + 12 + 50 is 0x10F, giving 0x0F.
uint8_t telegram_checksum(uint8_t start, uint8_t length, uint8_t command, const uint8_t *payload, size_t n) {
  unsigned sum = start + length + command;
  for (size_t i = 0; i < n; ++i)
    sum += payload[i];
  return uint8_t(sum);
}

Bytes encode(const Telegram &t) {
  ADN_CHECK(t.payload.size() <= 254);
  // The length counts the command as well, so a 254-byte payload gives the largest length byte,
  // 255; the output is payload plus 4 bytes.
  uint8_t length = uint8_t(1 + t.payload.size());
  Bytes out;
  out.reserve(t.payload.size() + 4);
  out.push_back(t.start);
  out.push_back(length);
  out.push_back(t.command);
  out.insert(out.end(), t.payload.begin(), t.payload.end());
  out.push_back(telegram_checksum(t.start, length, t.command, t.payload.data(), t.payload.size()));
  return out;
}

void FrameReader::reset() {
  pos_ = 0;
  raw_.clear();
}

FrameReader::Event FrameReader::feed(uint8_t byte) {
  if (pos_ == 0) {
    raw_.clear();
    // raw_ is cleared first, so last_raw() stays valid only until the next byte is fed.
    if (byte != kHostStart)
      return Event::Noise;
    raw_.push_back(byte);
    current_ = Telegram();
    current_.start = byte;
    pos_ = 1;
    return Event::None;
  }
  raw_.push_back(byte);
  if (pos_ == 1) {
    // A bad length drops the telegram, and this byte is not tried again as a start byte.
    if (byte == 0 || byte > kMaxReceivedLength) {
      pos_ = 0;
      return Event::BadLength;
    }
    length_ = byte;
    pos_ = 2;
    return Event::None;
  }
  if (pos_ == 2) {
    current_.command = byte;
    pos_ = 3;
    return Event::None;
  }
  // pos_ >= 3: payload bytes until length - 1 of them are in, then the checksum
  if (current_.payload.size() + 1 < length_) {
    current_.payload.push_back(byte);
    ++pos_;
    return Event::None;
  }
  pos_ = 0;
  uint8_t sum = telegram_checksum(current_.start, length_, current_.command, current_.payload.data(),
                                  current_.payload.size());
  // On a bad checksum last_ keeps the previous telegram.
  if (sum != byte)
    return Event::BadChecksum;
  last_ = current_;
  return Event::Telegram;
}

} // namespace wsim
