// Telegram parser and builder: result codes and wire vectors.
#include "devicelink/repeat_log.h"
#include "devicelink/telegram.h"
#include "devicelink/tgm_link.h"
#include "devicelink/fake_transport.h"
#include "devicelink/telegrams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What feed saw before the parser first reported anything.
struct Fed {
  int result;    // first non-zero parser result, 0 when none
  size_t used;   // bytes fed until then
};

// Stops at the first non-zero parser result, so `used` counts bytes up to and including that one.
// For noise before a telegram, 0x55 gives TGM_NOISE with used 1.
Fed feed(tgm_buffer *rx, const Bytes &bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    if (const int r = tgm_parse_byte(rx, bytes[i]))
      return {r, i + 1};
  return {0, bytes.size()};
}

// A positive result is the telegram's length byte: command plus payload. The longest case has 71
// payload bytes, so it reports 72 after 75 bytes: start, length, command, 71 payload bytes and the
// checksum.
TEST(TelegramParser, ResultCodesForByteInputs) {
  const Bytes longest = wrench(0x20, Bytes(71, 0x33));
  const struct {
    const char *what;
    Bytes input;
    int result;
    size_t used;
    unsigned char start, command;
  } cases[] = {
      {"telegram without payload", {0xAE, 0x01, 0x05, 0xB4}, 1, 4, 0xAE, 0x05},
      {"end-of-memory answer", {0xAE, 0x01, 0x12, 0xC1}, 1, 4, 0xAE, 0x12},
      {"longest telegram", longest, 72, 75, 0xAE, 0x20},
      {"length 0", {0xAE, 0x00, 0x05}, TGM_BAD_LENGTH, 2, 0, 0},
      {"length 73", {0xAE, 0x49, 0x05}, TGM_BAD_LENGTH, 2, 0, 0},
      {"echo with length 0", {0xAB, 0x00}, TGM_BAD_LENGTH, 2, 0, 0},
      {"old bootloader pong", {0xF9, 0xAE}, 1, 1, 0xF9, 0xFF},
      {"noise before a telegram", {0x55, 0xAE, 0x01, 0x05, 0xB4}, TGM_NOISE, 1, 0, 0},
      {"bad checksum", {0xAE, 0x02, 0x10, 0x07, 0x00}, TGM_BAD_CHECKSUM, 5, 0, 0},
      {"own echo, then a telegram", {0xAB, 0x02, 0x10, 0x07, 0x99, 0xAE, 0x01, 0x05, 0xB4}, 1, 9, 0xAE, 0x05},
      {"own echo alone", {0xAB, 0x02, 0x10, 0x07, 0x99}, 0, 5, 0, 0},
      {"incomplete", {0xAE, 0x03, 0x10, 0x07}, 0, 4, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    tgm_buffer rx{};
    tgm_rx_init(&rx, TGM_START_HOST);
    // The parser prints on bad input; capturing keeps the test output quiet.
    testing::internal::CaptureStderr();
    const Fed fed = feed(&rx, c.input);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fed.result, c.result);
    EXPECT_EQ(fed.used, c.used);
    if (c.result > 0) {
      EXPECT_EQ(rx.bytes[TGM_START], c.start);
      EXPECT_EQ(rx.bytes[TGM_CMD], c.command);
    }
    // After any result the parser takes the next telegram from its start.
    if (c.result != 0) {
      // A well-formed telegram fed at once must parse to length 1, so no bytes of the failed input
      // are left behind.
      EXPECT_EQ(feed(&rx, {0xAE, 0x01, 0x05, 0xB4}).result, 1);
    }
  }
}

// Four is the length byte of command plus 3 payload bytes.
TEST(TelegramParser, PayloadIsKeptAndEchoPayloadIsNot) {
  tgm_buffer rx{};
  tgm_rx_init(&rx, TGM_START_HOST);
  ASSERT_EQ(feed(&rx, wrench(0x30, {0x11, 0x22, 0x33})).result, 4);
  EXPECT_EQ(Bytes(rx.bytes + TGM_PAYLOAD, rx.bytes + TGM_PAYLOAD + 3), (Bytes{0x11, 0x22, 0x33}));
  // Our own telegram coming back, with a checksum that would not match.
  EXPECT_EQ(feed(&rx, {0xAB, 0x03, 0x30, 0x77, 0x77, 0x00}).result, 0);
  // The echo was skipped without overwriting the payload bytes kept from the telegram before it.
  EXPECT_EQ(rx.bytes[TGM_PAYLOAD], 0x11);
}

TEST(TelegramParser, ChecksumErrorLine) {
  // The repeat log is shared by the whole program, so earlier tests could have left this line
  // being counted instead of told.
  repeat_forget_all(program_budget());  // as in a fresh process: the first is told
  tgm_buffer rx{};
  tgm_rx_init(&rx, TGM_START_HOST);
  testing::internal::CaptureStderr();
  EXPECT_EQ(feed(&rx, {0xAE, 0x02, 0x10, 0x07, 0x00}).result, TGM_BAD_CHECKSUM);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "CS fail 0 c7 @2 at pos 4\n");
}

TEST(TelegramParser, EndOfInput) {
  tgm_buffer rx{};
  tgm_rx_init(&rx, TGM_START_HOST);
  // With no bytes pending, the end of input is a plain time-out.
  EXPECT_EQ(tgm_end_of_input(&rx), TGM_TIMEOUT);
  feed(&rx, {0xAE, 0x01});
  // A telegram cut short reports TGM_INCOMPLETE once; the buffer is then empty again, so the next
  // call is a time-out.
  EXPECT_EQ(tgm_end_of_input(&rx), TGM_INCOMPLETE);
  EXPECT_EQ(tgm_end_of_input(&rx), TGM_TIMEOUT);
}

// The serial goes out little-endian: 123456789 is 0x075BCD15, sent as 15 CD 5B 07. The length byte
// is 1 + 4 + the number of argument bytes.
TEST(TelegramBuilder, WireVectors) {
  const uint32_t serial = 123456789;
  const struct {
    const char *what;
    unsigned char command;
    uint32_t serial;
    Bytes args;
    Bytes wire;
  } cases[] = {
      {"first device-info request", 0xBF, 0, {0x01}, {0xAB, 0x06, 0xBF, 0, 0, 0, 0, 0x01, 0x71}},
      {"read info", 0xC3, serial, {0, 0}, {0xAB, 0x07, 0xC3, 0x15, 0xCD, 0x5B, 0x07, 0, 0, 0xB9}},
      {"restart", 0x16, serial, {}, {0xAB, 0x05, 0x16, 0x15, 0xCD, 0x5B, 0x07, 0x0A}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    tgm_buffer tx{};
    tgm_tx_init(&tx, TGM_START_HOST);
    tgm_begin_u32(&tx, c.command, c.serial);
    tgm_add_bytes(&tx, c.args.data(), static_cast<unsigned>(c.args.size()));
    tgm_finish(&tx);
    // The wire form runs from the start byte for the length byte plus 3 bytes: start, length and
    // checksum.
    EXPECT_EQ(Bytes(tx.bytes + TGM_START, tx.bytes + TGM_START + tx.bytes[TGM_LEN] + 3), c.wire);
    // Finishing leaves the write position at 0.
    EXPECT_EQ(tx.bytes[TGM_POS], 0);
  }
}

// The largest telegrams go out whole; what does not fit is dropped.
TEST(TelegramBuilder, PayloadLimitOnTheWire) {
  // Payloads above 68 bytes are cut to 68, so 69 and 70 also send 72 bytes.
  const struct {
    unsigned payload;  // including the 4 serial bytes
    unsigned sent;
  } cases[] = {{64, 64}, {68, 68}, {69, 68}, {70, 68}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.payload);
    FakeScript script;
    tgm_link link{};
    link.serdev = fake_open(&script);
    tgm_tx_init(&link.tx, TGM_START_HOST);
    tgm_begin_u32(&link.tx, 0x13, 123456789);
    Bytes rest(c.payload - 4);
    for (size_t i = 0; i < rest.size(); ++i)
      rest[i] = static_cast<unsigned char>(i + 1);
    tgm_add_bytes(&link.tx, rest.data(), static_cast<unsigned>(rest.size()));
    EXPECT_EQ(tgm_send(&link), static_cast<int>(c.sent + 4));
    ASSERT_EQ(script.written.size(), c.sent + 4);
    // The length byte counts the command plus the payload that was kept.
    EXPECT_EQ(script.written[1], c.sent + 1);
    // The wrench's side of the line accepts it.
    Bytes back = script.written;
    back[0] = TGM_START_WRENCH;
    // Swapping the start byte shifts the sum, so the checksum moves by the same difference to stay
    // valid.
    back.back() = static_cast<unsigned char>(back.back() + TGM_START_WRENCH - TGM_START_HOST);
    tgm_buffer rx{};
    tgm_rx_init(&rx, TGM_START_HOST);
    EXPECT_EQ(feed(&rx, back).result, static_cast<int>(c.sent + 1));
    // When the payload is cut, the last kept byte is rest[c.sent-5], which is c.sent-4 because
    // rest[i] holds i+1.
    EXPECT_EQ(rx.bytes[TGM_PAYLOAD + c.sent - 1], c.sent == c.payload ? rest.back() : c.sent - 4);
    ls_close(link.serdev);
  }
}

}  // namespace
