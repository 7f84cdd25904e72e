#ifndef WRENCH_SIM_STATE_H
#define WRENCH_SIM_STATE_H

// Everything the simulated wrench holds.

#include "wsim_bytes.h"

#include <array>
#include <optional>
#include <string>

namespace wsim {

constexpr uint8_t kTypeVarnholtek = 20;
constexpr uint8_t kTypeKestro = 21;

struct Identity {
  bool bootloader = false;           // answers the device-info request with mode 0
  uint8_t type = kTypeKestro;
  uint8_t hardware = 5;              // version byte
  std::array<uint8_t, 4> bootloader_version{0, 0, 1, 0}; // bytes 0..3, byte 2 is the major number
  std::array<uint8_t, 4> firmware_version{0, 1, 2, 0};
  uint32_t serial = 123456789;
  uint8_t extra = 5;                 // the byte after the serial
  std::array<uint8_t, 4> tail{0, 0, 0, 0};
  uint8_t minor = 0;                 // last byte of the long answer
  uint8_t info_length = 21;          // payload bytes of the device-info answer (15..21)
  int32_t range_code = 20000;        // nominal torque in N·m x 100
  uint32_t nominal = 200000;         // 0.001 N·m
  std::string name = "KESTRO Q87";   // 16 characters, blank-padded on the wire
};

struct WrenchState {
  Identity id;
  std::array<uint8_t, 40> load_counters{};
  std::array<uint8_t, 64> messages{};
  Bytes image;
  uint8_t lock = 0;                  // 1 locked, 0 unlocked
  int64_t clock_offset = 0;          // wrench clock minus real clock, seconds
  std::string language = "DE";       // two ASCII letters
  int activated = -1;                // position of the last activated sequence, -1 none

  // The last completed language upload (header of the end telegram and the data appended).
  std::optional<std::array<uint8_t, 8>> language_header;
  Bytes language_data;
  uint8_t language_byte = 0;         // the argument of the last upload start

  WrenchState();
  std::array<uint8_t, 32> device_info() const;
  Bytes device_info_answer() const;  // payload of the answer to the device-info request
};

// Message block with nothing active and nothing acknowledged.
std::array<uint8_t, 64> quiet_messages();

} // namespace wsim

#endif
