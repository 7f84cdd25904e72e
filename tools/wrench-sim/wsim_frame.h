#ifndef WRENCH_SIM_FRAME_H
#define WRENCH_SIM_FRAME_H

// Telegrams as the wrench sees them: start byte, length (command + payload), command, payload,
// byte-sum checksum. The host starts its telegrams with 0xAB, the wrench answers with 0xAE.

#include "wsim_bytes.h"

namespace wsim {

constexpr uint8_t kHostStart = 0xAB;
constexpr uint8_t kWrenchStart = 0xAE;
constexpr size_t kMaxHostPayload = 68;   // what the host ever builds
constexpr size_t kMaxWrenchPayload = 71; // what the host accepts (length byte 72)
constexpr size_t kMaxReceivedLength = 72;

struct Telegram {
  uint8_t start = kWrenchStart;
  uint8_t command = 0;
  Bytes payload;
};

uint8_t telegram_checksum(uint8_t start, uint8_t length, uint8_t command, const uint8_t *payload, size_t n);

// The bytes on the wire. The payload must fit the length byte (at most 254 bytes).
Bytes encode(const Telegram &t);

// Byte-wise reader of what the host writes. Anything that is not a telegram start is noise.
class FrameReader {
public:
  enum class Event { None, Telegram, Noise, BadLength, BadChecksum };

  // Feeds one byte; on Event::Telegram the telegram is in last(), raw bytes in last_raw().
  Event feed(uint8_t byte);
  // Forgets a telegram begun but not finished (the host paused inside it, or the line was reset).
  void reset();
  bool idle() const { return pos_ == 0; }
  const Telegram &last() const { return last_; }
  const Bytes &last_raw() const { return raw_; }

private:
  size_t pos_ = 0;
  uint8_t length_ = 0;
  Telegram current_;
  Telegram last_;
  Bytes raw_;
};

} // namespace wsim

#endif
