/*
 * Tests the HID transport of the serial device layer against a fake USB bus. It covers parsing a
 * vendor:product override, which interface a scan opens, the trace a scan prints, the fixed
 * answers for serial-only operations, and how data travels in 64-byte reports with report id 0x3F.
 * The HidTransport fixture resets the scan memory and the repeat log in SetUp, so each case sees
 * its own scan output. Each test fills bus.devices before calling open(), then inspects per-device
 * fields of the fake: open state, written reports, queued reads and injected errors.
 */
#include "devicelink/libserial_common.h"
#include "devicelink/libserial_hid.h"
#include "devicelink/repeat_log.h"
#include "usb_fake_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

namespace {

// With opens false, opening this interface fails, and the scan reports "USB: cannot open <path>"
// before it tries the next interface.
FakeHidRecord hid_device(const char *path, uint16_t vendor, uint16_t product, bool opens = true) {
  FakeHidRecord r;
  r.info.path = path;
  r.info.vendor = vendor;
  r.info.product = product;
  r.opens = opens;
  return r;
}

// Bytes count up from 0x40, and the first byte is then replaced by the report id, so report(0x3F,
// 4) gives {0x3F, 0x41, 0x42, 0x43}.
std::vector<uint8_t> report(uint8_t first, size_t length) {
  std::vector<uint8_t> r(length);
  std::iota(r.begin(), r.end(), static_cast<uint8_t>(0x40));
  r[0] = first;
  return r;
}

class HidTransport : public ::testing::Test {
protected:
  void SetUp() override {
    usb_scan_forget();
    repeat_forget_all(program_budget());  // an odd report of an earlier case is told again
    unsetenv("LS_USBID");
    unsetenv("LS_DUMP");
  }
  void TearDown() override { unsetenv("LS_USBID"); }
  // Captures both streams around hid_open alone, so err and out hold only this scan's output for
  // the test to compare.
  ls_dev *open(int vendor = 0, int product = 0) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ls_dev *dev = hid_open(vendor, product);
    err = ::testing::internal::GetCapturedStderr();
    out = ::testing::internal::GetCapturedStdout();
    return dev;
  }
  // An open wrench at index 0.
  ls_dev *open_wrench() {
    bus.devices = {hid_device("/dev/hidraw0", 0x2047, 0x080D)};
    return open();
  }
  FakeHidBus bus;
  std::string err, out;
};

// vendor and product are only compared when parses is true.
struct UsbIdCase {
  const char *text;
  bool parses;
  uint16_t vendor, product;
};

// Hex digits with an optional 0x or 0X prefix and surrounding spaces are accepted. A missing half,
// a third field, a wrong separator, more than 16 bits (12345), trailing letters or a sign all make
// parsing fail.
TEST(HidUsbId, ParsesVendorColonProductInHex) {
  const UsbIdCase cases[] = {
      {"2047:80d", true, 0x2047, 0x080D},   {"2047:080D", true, 0x2047, 0x080D},
      {"0x2047:0XFFE4", true, 0x2047, 0xFFE4}, {" 2047:80d ", true, 0x2047, 0x080D},
      {"", false, 0, 0},                    {"2047", false, 0, 0},
      {"2047:", false, 0, 0},               {":80d", false, 0, 0},
      {"zz:80d", false, 0, 0},              {"2047:80d:1", false, 0, 0},
      {"2047;80d", false, 0, 0},            {"12345:1", false, 0, 0},
      {"2047:80dx", false, 0, 0},           {"-1:80d", false, 0, 0},
  };
  for (const UsbIdCase &t : cases) {
    uint16_t vendor = 0, product = 0;
    EXPECT_EQ(hid_parse_usbid(t.text, &vendor, &product), t.parses) << '"' << t.text << '"';
    if (t.parses) {
      EXPECT_EQ(vendor, t.vendor) << t.text;
      EXPECT_EQ(product, t.product) << t.text;
    }
  }
  // Only the false result is checked here; v and p are never read.
  uint16_t v, p;
  EXPECT_FALSE(hid_parse_usbid(nullptr, &v, &p));
}

// opened is compared with every interface's open_now, so the chosen interface must be the only one
// left open.
struct HidScanCase {
  const char *name;
  const char *ls_usbid;  // null: unset
  std::vector<FakeHidRecord> devices;
  int opened;            // index open afterwards, -1 for none
  const char *stderr_text;
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const HidScanCase &c, std::ostream *os) { *os << c.name; }

class HidScan : public HidTransport, public ::testing::WithParamInterface<HidScanCase> {};

TEST_P(HidScan, OpensTheFirstAcceptedInterface) {
  const HidScanCase &t = GetParam();
  if (t.ls_usbid)
    setenv("LS_USBID", t.ls_usbid, 1);
  bus.devices = t.devices;
  ls_dev *dev = open();
  EXPECT_EQ(err, t.stderr_text);
  // An interface that failed or was passed over must not stay open.
  for (size_t i = 0; i < bus.devices.size(); ++i)
    EXPECT_EQ(bus.devices[i].open_now, static_cast<int>(i) == t.opened) << "interface " << i;
  ASSERT_EQ(dev != nullptr, t.opened >= 0);
  if (dev)
    ls_close(dev);
}

// Without LS_USBID, 2047:FFE4 at index 1 wins over 2047:080D at index 2 because it comes first.
// With a parsable LS_USBID, only that pair is taken, even an unknown one. An unparsable LS_USBID
// falls back to the defaults.
INSTANTIATE_TEST_SUITE_P(
    Bus, HidScan,
    ::testing::Values(
        HidScanCase{"alternative_product_by_default", nullptr,
                    {hid_device("/dev/hidraw0", 0x046D, 0xC52B), hid_device("/dev/hidraw1", 0x2047, 0xFFE4),
                     hid_device("/dev/hidraw2", 0x2047, 0x080D)},
                    1, ""},
        HidScanCase{"ls_usbid_accepts_only_its_pair", "2047:80d",
                    {hid_device("/dev/hidraw0", 0x2047, 0xFFE4), hid_device("/dev/hidraw1", 0x2047, 0x080D)}, 1, ""},
        HidScanCase{"ls_usbid_names_a_foreign_device", "1234:5678",
                    {hid_device("/dev/hidraw0", 0x2047, 0x080D), hid_device("/dev/hidraw1", 0x1234, 0x5678)}, 1, ""},
        HidScanCase{"unparsable_ls_usbid_gives_the_defaults", "wrench",
                    {hid_device("/dev/hidraw0", 0x2047, 0xFFE4)}, 0, ""},
        HidScanCase{"interface_that_cannot_be_opened", nullptr,
                    {hid_device("/dev/hidraw0", 0x2047, 0x080D, false), hid_device("/dev/hidraw1", 0x2047, 0x080D)},
                    1, "USB: cannot open /dev/hidraw0\n"},
        HidScanCase{"no_wrench", nullptr, {hid_device("/dev/hidraw0", 0x046D, 0xC52B)}, -1,
                    "USB: no device found\n"},
        HidScanCase{"no_interfaces", nullptr, {}, -1, "USB: no device found\n"}),
    [](const ::testing::TestParamInfo<HidScanCase> &info) { return std::string(info.param.name); });

// Each scan a period after the last (the transports' log has forgotten the lines it told), so that
// what shows is the scan's own choice; within the period, the lines it told already are counted.
TEST_F(HidTransport, ScanTracesEachInterfaceOnStandardOutput) {
  // Each interface scanned prints three lines: SDEDI with its index, SDGDID with its path, and
  // HD_GA with vendor:product in lowercase hex without leading zeros.
  bus.devices = {hid_device("/dev/hidraw3", 0x046D, 0xC52B)};
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(out, "SDEDI 1 0\nSDGDID 1 /dev/hidraw3\nHD_GA 1 46d:c52b\n");
  // Nothing changed: the next scans are quiet on both streams.
  repeat_forget_all(program_budget());
  // Even with the repeat log cleared, an unchanged bus prints nothing, so the scan itself must
  // remember the list it saw.
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  // A changed list is traced whole again, including the unchanged hidraw3.
  bus.devices.push_back(hid_device("/dev/hidraw4", 0x2047, 0x080D));
  repeat_forget_all(program_budget());
  ls_dev *dev = open();
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(out, "SDEDI 1 0\nSDGDID 1 /dev/hidraw3\nHD_GA 1 46d:c52b\n"
                 "SDEDI 1 1\nSDGDID 1 /dev/hidraw4\nHD_GA 1 2047:80d\n");
  ls_close(dev);
  dev = open();
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(out, "") << "found again within the period: counted";
  ls_close(dev);
}

// Beyond reading and writing reports the device has no operations: the dispatcher answers.
TEST_F(HidTransport, FixedSlots) {
  ls_dev *dev = open_wrench();
  ASSERT_NE(dev, nullptr);
  // The HID device has fixed answers: id 72, serial "HID", data always available, and every serial
  // setting LS_NOT_SUPPORTED. The read time-out stays 20 ms even after ls_set_timeout(30).
  EXPECT_EQ(dev->functions->full_packet_read, 1);
  EXPECT_EQ(ls_get_id(dev), 72u);
  EXPECT_STREQ(ls_get_active_serno(dev), "HID");
  EXPECT_TRUE(ls_data_available(dev));
  EXPECT_EQ(ls_set_baudrate(dev, 57600), LS_NOT_SUPPORTED);
  EXPECT_EQ(ls_set_data_characteristics(dev, 57600, 8, 'N', 2), LS_NOT_SUPPORTED);
  EXPECT_EQ(ls_purge(dev), LS_NOT_SUPPORTED);
  EXPECT_EQ(ls_set_timeout(dev, 30), LS_NOT_SUPPORTED);
  EXPECT_EQ(dev->read_timeout_ms, 20u);
  ls_close(dev);
  EXPECT_FALSE(bus.devices[0].open_now);
}

// Each report starts with 0x3F followed by up to 63 data bytes. A short last piece is zero-padded
// to 64, and the call returns the full requested length.
TEST_F(HidTransport, WriteSendsPiecesOf63InFullReports) {
  ls_dev *dev = open_wrench();
  ASSERT_NE(dev, nullptr);
  std::vector<uint8_t> data(70);
  std::iota(data.begin(), data.end(), 1);
  EXPECT_EQ(ls_write(dev, data.data(), 70), 70);
  const auto &reports = bus.devices[0].reports_written;
  ASSERT_EQ(reports.size(), 2u);
  std::vector<uint8_t> first(64), second(64, 0);
  first[0] = second[0] = 0x3F;
  std::copy(data.begin(), data.begin() + 63, first.begin() + 1);
  std::copy(data.begin() + 63, data.end(), second.begin() + 1);
  EXPECT_EQ(reports[0], first);
  EXPECT_EQ(reports[1], second);  // 7 data bytes, 56 zeros

  bus.devices[0].reports_written.clear();
  // Exactly 63 bytes fit one report, so no empty second report is sent.
  EXPECT_EQ(ls_write(dev, data.data(), 63), 63);
  EXPECT_EQ(bus.devices[0].reports_written.size(), 1u);
  ls_close(dev);
}

TEST_F(HidTransport, ReadUnwrapsReportsWithTheReportId) {
  ls_dev *dev = open_wrench();
  ASSERT_NE(dev, nullptr);
  const std::vector<uint8_t> wrapped = report(0x3F, 64);
  const std::vector<uint8_t> other = report(0xAE, 64);
  const std::vector<uint8_t> short_one = report(0x3F, 10);
  bus.devices[0].reads = {wrapped, other, short_one};
  unsigned char buffer[64];

  // A 64-byte report with id 0x3F is unwrapped to its 63 data bytes.
  EXPECT_EQ(ls_read(dev, buffer, 64), 63);
  EXPECT_TRUE(std::equal(buffer, buffer + 63, wrapped.begin() + 1));

  ::testing::internal::CaptureStderr();
  // A report with another id, or one shorter than 64 bytes, is passed on whole with the id byte
  // included and is noted on stderr.
  EXPECT_EQ(ls_read(dev, buffer, 64), 64);
  EXPECT_TRUE(std::equal(buffer, buffer + 64, other.begin()));
  EXPECT_EQ(ls_read(dev, buffer, 64), 10);
  EXPECT_TRUE(std::equal(buffer, buffer + 10, short_one.begin()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "received packet with report id ae len 64\nreceived packet with report id 3f len 10\n");

  // With no report queued, the read times out and returns 0.
  EXPECT_EQ(ls_read(dev, buffer, 64), 0);  // time-out
  ls_close(dev);
}

// A read time-out after a failed write is an error, so that the link reopens the device; a write
// that goes out again clears it.
TEST_F(HidTransport, ReadTimeoutAfterAFailedWriteIsAnError) {
  ls_dev *dev = open_wrench();
  ASSERT_NE(dev, nullptr);
  const unsigned char telegram[] = {0xAB, 0x01, 0x05, 0xB1};
  unsigned char buffer[64];

  // The fake fails the next write with error 32, so the write returns -1. The read time-out after
  // it is then reported as -1 rather than 0.
  bus.devices[0].write_error = 32;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ls_write(dev, telegram, 4), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "HID write error 32\n");
  EXPECT_EQ(ls_read(dev, buffer, 64), -1);

  bus.devices[0].write_error = 0;
  EXPECT_EQ(ls_write(dev, telegram, 4), 4);
  EXPECT_EQ(ls_read(dev, buffer, 64), 0);

  // A short write of 10 bytes counts as a failed write, not a partial success.
  bus.devices[0].write_result = 10;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ls_write(dev, telegram, 4), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "written 10 bytes\n");

  // An injected read error returns -1 at once, whatever state the last write left.
  bus.devices[0].read_error = 5;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ls_read(dev, buffer, 64), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ReadFile error 5\n");
  ls_close(dev);
}

}  // namespace
