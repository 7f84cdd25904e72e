#ifndef NORVANE_DEVICELINK_TELEGRAM_H
#define NORVANE_DEVICELINK_TELEGRAM_H

// Telegrams between host and wrench: start, length L (command + payload),
// command, payload, checksum (sum of all bytes before it, mod 256).
// One buffer type serves receiving (byte-wise parser) and sending (builder).

#include <cstdint>

enum {
  TGM_START_HOST = 0xAB,
  TGM_START_WRENCH = 0xAE,
  TGM_PONG = 0xF9,       // old bootloader's one-byte answer
  TGM_PONG_COMMAND = 0xFF,
  TGM_MAX_RX_LENGTH = 72,
  TGM_MAX_TX_PAYLOAD = 68,
};

// Indexes into tgm_buffer::bytes.
enum {
  TGM_POS = 0,      // fill index (sending) or parser position (receiving); 0 = idle
  TGM_START = 1,
  TGM_LEN = 2,
  TGM_CMD = 3,
  TGM_PAYLOAD = 4,  // payload, then (sending) the checksum
  TGM_OWN = 76,     // own start byte: a received telegram with it is our echo
  TGM_BUFFER_SIZE = 77,
};

// Receive results used throughout the device link.
enum {
  TGM_TIMEOUT = -1,
  TGM_NOISE = -2,
  TGM_BAD_LENGTH = -3,
  TGM_BAD_CHECKSUM = -4,
  TGM_INCOMPLETE = -5,
  TGM_HW_ERROR = -7,
};

struct tgm_buffer {
  unsigned char bytes[TGM_BUFFER_SIZE];
};

void tgm_rx_init(tgm_buffer *buf, unsigned char own);
void tgm_tx_init(tgm_buffer *buf, unsigned char own);

// Feeds one received byte: 0 need more, > 0 a telegram of that length byte
// (1 for the pong), TGM_NOISE, TGM_BAD_LENGTH or TGM_BAD_CHECKSUM.
int tgm_parse_byte(tgm_buffer *buf, unsigned char byte);
// Input stopped: TGM_TIMEOUT when the parser was idle, else TGM_INCOMPLETE (and idle again).
int tgm_end_of_input(tgm_buffer *buf);

void tgm_begin(tgm_buffer *buf, unsigned char command);
// tgm_begin, then value low byte first (every host telegram starts with the serial).
void tgm_begin_u32(tgm_buffer *buf, unsigned char command, uint32_t value);
// Bytes beyond TGM_MAX_TX_PAYLOAD are dropped.
void tgm_add_byte(tgm_buffer *buf, unsigned char byte);
// n is taken modulo 256.
void tgm_add_bytes(tgm_buffer *buf, const unsigned char *bytes, unsigned n);
// Sets the length and the checksum; the telegram is bytes[TGM_START] .. length + 3 bytes.
void tgm_finish(tgm_buffer *buf);

unsigned char tgm_checksum(const tgm_buffer *buf);
// Compares; a mismatch prints "CS fail ..." on standard error.
bool tgm_verify_cs(const tgm_buffer *buf, unsigned char received, int position);

#endif
