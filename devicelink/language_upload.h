#ifndef NORVANE_DEVICELINK_LANGUAGE_UPLOAD_H
#define NORVANE_DEVICELINK_LANGUAGE_UPLOAD_H

// The values of a language upload: the block going to the wrench in datagrams of 60 bytes, how
// much of it the wrench has acknowledged, and the transfer log. The block is copied when the
// upload is prepared, so that a language chosen or built while it runs never mixes into it.

#include "devicelink/CorvanHost.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct LanguageUpload {
  // Command 0x15 and the sub-codes its first argument byte carries.
  static constexpr uint8_t command = 0x15;
  static constexpr uint8_t start = 0, datagram = 1, end = 3;
  static constexpr uint32_t full_datagram = 60;
  // Starts of one upload before it is given up as failed.
  static constexpr int max_attempts = 3;

  // Sent at the end; its 16-bit value at offset 2 is where the texts begin in the data.
  std::array<uint8_t, 8> language_header{};
  std::vector<uint8_t> block;  // the data part
  uint32_t language_length = 0;
  uint32_t language_sent = 0;  // acknowledged by the wrench
  uint32_t datagram_length = full_datagram;
  int datagram_count = 0;      // for the log
  struct LogCloser {
    void operator()(FILE *file) const { fclose(file); }
  };
  std::unique_ptr<FILE, LogCloser> transfer_log;
  uint16_t language = 0;       // the chosen code the block was taken for
  bool write_follows = false;  // prepared by a write, which goes on when the upload ends
  bool running = false;        // from the start telegram until the end or a failure
  // A telegram of the upload went out and its answer is not in. The wrench appends every datagram
  // it gets, so one left unanswered is never sent again: the upload starts over instead.
  bool answer_due = false;
  bool answer_late = false;    // the due answer did not come within the usual wait
  int attempts = 0;            // starts of this upload
  // The wrench whose upload did not land (serial number, 0: none): offered again at its next
  // connection, until it lands or another wrench connects.
  uint32_t retry_serial = 0;

  // The next bytes to send.
  const uint8_t *language_data() const { return block.data() + language_sent; }
  uint16_t text_offset() const { return uint16_t(language_header[2] | language_header[3] << 8); }
};

// Takes the block of the language chosen in the main window: the built-in German block when the
// host lets it stand in for "DE", else the block built from the language database. Starts the
// count from the first byte. False, and nothing taken, when there is nothing to send ("--" or no
// block).
bool select_language_data(LanguageUpload &upload, CorvanHost &host);

// The datagram at language_sent begins behind the texts' offset and holds nothing but 0xFF: such
// bytes were never built, and the wrench would take them for its texts.
bool language_datagram_unbuilt(const LanguageUpload &upload);

// "font_log_" and the serial number read as a signed 32-bit number.
std::string transfer_log_name(uint32_t serial);

#endif
