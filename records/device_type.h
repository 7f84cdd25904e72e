#ifndef NORVANE_RECORDS_DEVICE_TYPE_H
#define NORVANE_RECORDS_DEVICE_TYPE_H

// The device type of a wrench: byte 1 of the link's device information, as the wrench reports it in
// its information answer, or as the link sets it for an older wrench it recognised by another
// answer. Not the wrench type of the fastener panel (the 480913 articles of wrench_ranges.h).
// Any other byte may arrive too; it names no wrench the program knows.

#include <cstdint>

enum class DeviceType : uint8_t {
  old_serial_answer = 0,     // answered the old serial request
  varnholtek_r46x = 3,
  old_type_answer = 4,       // answered the old type request with 10
  detect_answer_0 = 0x12,    // answered the Q85/Q83 detection with 0
  detect_answer_other = 0x13,
  varnholtek_q87 = 20,
  kestro_q87 = 21,
  unknown = 0xFF,            // before any wrench answered, and after every new start of the link
};

// The wrenches of today: their information, clock and memory are read; older types only give a
// nominal torque.
constexpr bool is_q87(DeviceType type) {
  return type == DeviceType::varnholtek_q87 || type == DeviceType::kestro_q87;
}

// Only the KESTRO Q87 has a vibrator; the settings flag of any other type stays set.
constexpr bool has_vibrator(DeviceType type) { return type == DeviceType::kestro_q87; }

#endif
