/*
 * Checks the conversion between the wrench's text bytes and UTF-8 in both directions: device byte
 * 0x60 maps to a two-byte degree sign and 0x7F to a three-byte character, while other bytes,
 * multibyte UTF-8 included, pass unchanged. NUL bytes are stripped.
 */
#include "records/device_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceText, BothDirections) {
  const struct {
    std::string device, text;
  } cases[] = {
      {"A\x60" "C", "A\xC2\xB0" "C"},
      {"\x7F" "1", "\xE2\x8F\xA3" "1"},
      {"\x60\x60\x7F", "\xC2\xB0\xC2\xB0\xE2\x8F\xA3"},
      {"M10 x 1.5", "M10 x 1.5"},
      {"", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(device_to_utf8(c.device), c.text);
    EXPECT_EQ(utf8_to_device(c.text), c.device);
  }
}

TEST(DeviceText, OtherUtf8PassesAndBacktickBecomesDegree) {
  const std::string umlauts = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC";  // "Größe €"
  EXPECT_EQ(utf8_to_device(umlauts), umlauts);
  EXPECT_EQ(device_to_utf8(umlauts), umlauts);
  // A backtick is byte 0x60 and passes into device text unchanged, so reading it back yields the
  // degree sign.
  EXPECT_EQ(device_to_utf8(utf8_to_device("a`b")), "a\xC2\xB0" "b");
}

TEST(DeviceText, NulBytesAreDropped) {
  EXPECT_EQ(strip_nul_bytes(std::string("A\0B\0", 4)), "AB");
  EXPECT_EQ(strip_nul_bytes(std::string("\0\0", 2)), "");
}

}  // namespace
