// Reading one telegram per call, and the link's handling of a lost device.
#include "devicelink/tgm_link.h"
#include "devicelink/link_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const Bytes ping = {0xAE, 0x01, 0x05, 0xB4};
const Bytes own_request = {0xAB, 0x06, 0xBF, 0, 0, 0, 0, 0x01, 0x71};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &p : parts)
    for (unsigned char b : p)
      all.push_back(b);
  return all;
}

// Zero-pads content to a 64-byte device packet; longer content would be cut to 64.
Bytes packet(const Bytes &content) {
  Bytes p = content;
  p.resize(64, 0);
  return p;
}

// Results of successive ls_read_telegram calls over a scripted device.
std::vector<int> results(const std::vector<FakeChunk> &reads, bool packets, int calls, std::string *errors = nullptr) {
  FakeScript script;
  script.reads = reads;
  ls_dev *dev = fake_open(&script, packets);
  // One receive buffer for all calls, so a telegram left unfinished by one call is still there for
  // the next: "pause inside a telegram" gives TGM_INCOMPLETE, then TGM_NOISE for the stray 0x05
  // and 0xB4.
  tgm_buffer rx{};
  std::vector<int> got;
  // Captured so transport error messages stay out of the test output; the caller gets them only
  // when it passes `errors`.
  testing::internal::CaptureStderr();
  for (int i = 0; i < calls; ++i)
    got.push_back(ls_read_telegram(dev, &rx));
  const std::string err = testing::internal::GetCapturedStderr();
  if (errors)
    *errors = err;
  ls_close(dev);
  return got;
}

// Byte streams are read byte by byte, packet devices packet by packet.
TEST(ReadTelegram, OneTelegramPerCall) {
  // Named so the table's second column reads as the kind of device.
  const bool bytes = false, packets = true;
  const struct {
    const char *what;
    bool packets;
    std::vector<FakeChunk> reads;
    std::vector<int> results;
  } cases[] = {
      {"telegram, then silence", bytes, {{ping}}, {1, TGM_TIMEOUT}},
      {"noise ends the call, the rest is read by the next", bytes, {{concat({{0x55}, ping})}}, {TGM_NOISE, 1, TGM_TIMEOUT}},
      {"own echo is skipped within the call", bytes, {{concat({own_request, ping})}}, {1, TGM_TIMEOUT}},
      {"own echo, then silence", bytes, {{own_request}}, {TGM_TIMEOUT, TGM_TIMEOUT}},
      {"pause inside a telegram loses it", bytes, {{{0xAE, 0x01}}, {{}}, {{0x05, 0xB4}}}, {TGM_INCOMPLETE, TGM_NOISE, TGM_NOISE}},
      {"nothing arrives", bytes, {}, {TGM_TIMEOUT}},
      {"pong", bytes, {{{0xF9}}}, {1, TGM_TIMEOUT}},
      {"packet: telegram with padding", packets, {{packet(ping)}}, {1, TGM_TIMEOUT}},
      {"packet: noise drops the rest of its packet", packets, {{packet(concat({{0x55}, ping}))}}, {TGM_NOISE, TGM_TIMEOUT}},
      {"packet: telegram across two packets", packets, {{{0xAE, 0x02}}, {packet({0x30, 0x11, 0xF1})}}, {2}},
      {"packet: echo, then a telegram in the next packet", packets, {{own_request}, {packet(ping)}}, {1}},
      {"packet: transport error", packets, {{{}, -1}}, {TGM_HW_ERROR}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Exactly as many calls as expected results, so a result past the end of a list is never
    // checked.
    EXPECT_EQ(results(c.reads, c.packets, static_cast<int>(c.results.size())), c.results);
  }
}

TEST(ReadTelegram, TransportErrorOnAByteStream) {
  std::string errors;
  // One byte of a telegram arrives, then the read fails with -1: the call reports the hardware
  // error instead of waiting for the rest.
  EXPECT_EQ(results({{{0xAE}}, {{}, -1}}, false, 1, &errors), std::vector<int>{TGM_HW_ERROR});
  EXPECT_EQ(errors, "ls_read error -1\n");
}

// No port, no USB device: LS_COM0..7 name paths that do not exist.
class NoDevice : public ::testing::Test {
protected:
  void SetUp() override { name_no_ports(); }
};

TEST_F(NoDevice, ReceiveReportsHardwareErrorAndScansAgain) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  tgm_link *link = tgm_link_new(0xE848, 0xE849);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->serdev, nullptr);
  // A receive without a device scans the ports again, finds none and leaves serdev null.
  EXPECT_EQ(tgm_link_receive(link), TGM_HW_ERROR);
  EXPECT_EQ(link->serdev, nullptr);
  EXPECT_EQ(tgm_send(link), -1) << "sending without a device fails instead of crashing";
  EXPECT_FALSE(link->ops->send_raw(link, 0xF9));
  const std::string out = testing::internal::GetCapturedStdout();
  // Stderr is collected only to keep it quiet.
  testing::internal::GetCapturedStderr();
  // Two scans (creation and receive), each trying all eight ports; each port's failure is printed
  // once, the second scan's failures are the same.
  size_t lines = 0;
  for (char ch : out)
    lines += ch == '\n';
  // Eight lines for sixteen failed opens: the second scan's identical failures add none.
  EXPECT_EQ(lines, 8u);
  EXPECT_NE(out.find("open /nonexistent/port=-1 ("), std::string::npos) << "with the reason";
  tgm_link_delete(link);
}

TEST_F(NoDevice, LostDeviceIsClosedAndForgotten) {
  tgm_link *link = tgm_link_new(0xE848, 0xE849);
  FakeScript script;
  script.reads = {{ping}, {{}, -1}};
  // The fake device is placed directly on the link, so no port scan is involved; it yields ping,
  // then a failing read.
  link->serdev = fake_open(&script);
  EXPECT_EQ(tgm_link_receive(link), 1);
  EXPECT_EQ(link->rx.bytes[TGM_CMD], 0x05);

  // A telegram built once goes out again unchanged when sent again.
  tgm_begin_u32(&link->tx, 0xBF, 0);
  tgm_add_byte(&link->tx, 0x01);
  // Both send paths put out the same nine bytes, so sending does not consume or change tx.
  EXPECT_EQ(link->ops->send(link), 9);
  EXPECT_EQ(tgm_send(link), 9);
  EXPECT_EQ(script.written, concat({own_request, own_request}));
  EXPECT_TRUE(tgm_send_raw(link, 0xF9));

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The scripted -1 read makes the receive close the device once and drop it from the link.
  EXPECT_EQ(tgm_link_receive(link), TGM_HW_ERROR);
  EXPECT_EQ(script.closed, 1);
  EXPECT_EQ(link->serdev, nullptr);
  EXPECT_EQ(tgm_link_receive(link), TGM_HW_ERROR) << "the next receive scans again";
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  tgm_link_delete(link);
}

}  // namespace
