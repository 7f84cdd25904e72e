/*
 * Frames telegrams in a tgm_buffer whose byte 0 is the parser position when receiving and the fill
 * index when sending. Receiving feeds tgm_parse_byte one byte per call until it reports a result.
 * Sending runs tgm_begin, tgm_add_byte and tgm_finish, and tgm_checksum serves both sides.
 */
#include "devicelink/telegram.h"

#include "Misc/Check.h"
#include "devicelink/repeat_log.h"

#include <cstdio>

namespace {

void init(tgm_buffer *buf, unsigned char own) {
  buf->bytes[TGM_POS] = 0;
  buf->bytes[TGM_LEN] = 0;
  buf->bytes[TGM_OWN] = own;
}

}  // namespace

void tgm_rx_init(tgm_buffer *buf, unsigned char own) { init(buf, own); }

void tgm_tx_init(tgm_buffer *buf, unsigned char own) { init(buf, own); }

int tgm_parse_byte(tgm_buffer *buf, unsigned char byte) {
  unsigned char *b = buf->bytes;
  const int p = b[TGM_POS];
  if (p == 0) {
    if (byte == TGM_START_HOST || byte == TGM_START_WRENCH) {
      b[TGM_START] = byte;
      b[TGM_POS] = 1;
      return 0;
    }
    // Position stays 0, and the faked command lets callers treat the pong as a telegram of length
    // 1.
    if (byte == TGM_PONG) {
      b[TGM_START] = TGM_PONG;
      b[TGM_LEN] = 0;
      b[TGM_CMD] = TGM_PONG_COMMAND;
      return 1;
    }
    return TGM_NOISE;
  }
  if (p == 1) {
    if (byte == 0 || byte > TGM_MAX_RX_LENGTH) {
      b[TGM_POS] = 0;
      return TGM_BAD_LENGTH;
    }
    b[TGM_LEN] = byte;
    b[TGM_POS] = 2;
    return 0;
  }
  if (p == 2) {
    b[TGM_CMD] = byte;
    b[TGM_POS] = 3;
    return 0;
  }
  // Here p - 2 counts the command and payload bytes taken so far; when it reaches the length, this
  // byte is the checksum, so length 1 puts it right after the command. An echo of our own is
  // walked through without storing and ends with 0.
  const bool echo = b[TGM_START] == b[TGM_OWN];
  if (p - 2 == b[TGM_LEN]) {
    b[TGM_POS] = 0;
    if (echo)
      return 0;
    return tgm_verify_cs(buf, byte, p) ? static_cast<int>(b[TGM_LEN]) : static_cast<int>(TGM_BAD_CHECKSUM);
  }
  if (!echo)
    b[p + 1] = byte;
  b[TGM_POS] = static_cast<unsigned char>(p + 1);
  return 0;
}

int tgm_end_of_input(tgm_buffer *buf) {
  if (buf->bytes[TGM_POS] == 0)
    return TGM_TIMEOUT;
  buf->bytes[TGM_POS] = 0;
  return TGM_INCOMPLETE;
}

void tgm_begin(tgm_buffer *buf, unsigned char command) {
  unsigned char *b = buf->bytes;
  b[TGM_START] = b[TGM_OWN];
  b[TGM_POS] = 3;
  b[TGM_CMD] = command;
  b[TGM_LEN] = 0;
}

void tgm_begin_u32(tgm_buffer *buf, unsigned char command, uint32_t value) {
  tgm_begin(buf, command);
  // The value 0x01020304 goes out as 04 03 02 01.
  for (int i = 0; i < 4; ++i)
    tgm_add_byte(buf, static_cast<unsigned char>(value >> (8 * i)));
}

void tgm_add_byte(tgm_buffer *buf, unsigned char byte) {
  unsigned char *b = buf->bytes;
  // Payload starts at fill index 3; allowing up to 70 here puts 68 bytes at bytes[4] to bytes[71].
  if (b[TGM_POS] > TGM_MAX_TX_PAYLOAD + 2)
    return;
  b[b[TGM_POS] + 1] = byte;
  ++b[TGM_POS];
}

void tgm_add_bytes(tgm_buffer *buf, const unsigned char *bytes, unsigned n) {
  for (unsigned i = 0; i < n % 256; ++i)
    tgm_add_byte(buf, bytes[i]);
}

void tgm_finish(tgm_buffer *buf) {
  unsigned char *b = buf->bytes;
  ADN_CHECK(b[TGM_POS] >= 3);  // begun with tgm_begin
  // The length comes first because tgm_checksum reads it: 5 payload bytes leave position 8, length
  // 6, and the checksum at bytes[9].
  b[TGM_LEN] = static_cast<unsigned char>(b[TGM_POS] - 2);
  b[TGM_PAYLOAD + b[TGM_LEN] - 1] = tgm_checksum(buf);
  b[TGM_POS] = 0;
}

unsigned char tgm_checksum(const tgm_buffer *buf) {
  const unsigned char *b = buf->bytes;
  unsigned sum = b[TGM_START] + b[TGM_LEN] + b[TGM_CMD];
  for (int i = 0; i + 1 < b[TGM_LEN]; ++i)
    sum += b[TGM_PAYLOAD + i];
  return static_cast<unsigned char>(sum);
}

bool tgm_verify_cs(const tgm_buffer *buf, unsigned char received, int position) {
  const unsigned char computed = tgm_checksum(buf);
  if (computed == received)
    return true;
  char line[64];
  snprintf(line, sizeof line, "CS fail %x %x @%d at pos %d\n", received, computed, buf->bytes[TGM_LEN], position);
  transport_repeated(repeat_stream::error, "CS fail", line);
  return false;
}
