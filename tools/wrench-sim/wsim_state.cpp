/*
 * Builds the default message block and the byte layouts in which the wrench reports its identity:
 * a fixed 32-byte info block and the device-info answer payload.
 */
#include "wsim_state.h"

#include <algorithm>

namespace wsim {

std::array<uint8_t, 64> quiet_messages() {
  std::array<uint8_t, 64> m;
  m.fill(0xFF);
  // The first two bytes are zero and the other 62 are 0xFF.
  m[0] = m[1] = 0;
  return m;
}

WrenchState::WrenchState() : messages(quiet_messages()) {}

std::array<uint8_t, 32> WrenchState::device_info() const {
  // Bytes 0 to 3 stay zero. The name is cut to 16 characters and padded with blanks.
  std::array<uint8_t, 32> b{};
  put_u32(&b[4], id.serial);
  put_u32(&b[8], uint32_t(id.range_code));
  put_u32(&b[12], id.nominal);
  std::fill(b.begin() + 16, b.end(), ' ');
  std::copy_n(id.name.begin(), std::min<size_t>(id.name.size(), 16), b.begin() + 16);
  return b;
}

Bytes WrenchState::device_info_answer() const {
  Bytes p;
  p.push_back(id.bootloader ? 0 : 1);
  p.push_back(id.type);
  p.push_back(id.hardware);
  p.insert(p.end(), id.bootloader_version.begin(), id.bootloader_version.end());
  p.insert(p.end(), id.firmware_version.begin(), id.firmware_version.end());
  append_u32(p, id.serial);
  p.push_back(id.extra);
  p.insert(p.end(), id.tail.begin(), id.tail.end());
  p.push_back(id.minor);
  // The fields come to 21 bytes. With info_length 15 the answer ends after the serial; values
  // outside 15 to 21 are clamped.
  p.resize(std::clamp<size_t>(id.info_length, 15, 21));
  return p;
}

} // namespace wsim
