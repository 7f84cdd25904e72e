/*
 * Tests the FTDI transport against a fake USB bus. Each test fills bus.devices with converter
 * records, opens through ftdi_open with stderr captured, and then checks which converter is open,
 * how often each was opened, which configuration calls reached it and what was printed. Before
 * each test the fixture calls usb_scan_forget and clears LS_DUMP, so scan state from one test does
 * not carry into the next. Parameterised cases cover the choice among converters. The remaining
 * tests cover the generic-device flag, suppression of repeated scan lines, configuration, reads
 * and writes, data characteristics and failing slots.
 */
#include "devicelink/libserial_common.h"
#include "devicelink/repeat_log.h"
#include "platform/mstime.h"
#include "usb_fake_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each id packs the vendor in its upper 16 bits and the product in its lower 16 bits. For example,
// 0x0403E848 prints as "VID 403 PID e848".
constexpr uint32_t wrench_a = 0x0403E848;
constexpr uint32_t wrench_b = 0x0403E849;
constexpr uint32_t generic = 0x04036001;

// Builds a record with the status the fake returns for opening and for the id query; 0 means
// success.
FakeConverterRecord converter(uint32_t id, int open_status = 0, int id_status = 0) {
  FakeConverterRecord r;
  r.id = id;
  r.open_status = open_status;
  r.id_status = id_status;
  return r;
}

class FtdiTransport : public ::testing::Test {
protected:
  void SetUp() override {
    usb_scan_forget();
    unsetenv("LS_DUMP");
  }
  // Opens with the ids the conversation uses at the first opening; stderr goes to err.
  ls_dev *open(int a = 0xE848, int b = 0xE849, int c = -1) {
    ::testing::internal::CaptureStderr();
    // a, b and c are the accepted product ids, and -1 for c adds no third id.
    ls_dev *dev = ftdi_open(a, b, c);
    err = ::testing::internal::GetCapturedStderr();
    return dev;
  }
  FakeFtdiBus bus;
  std::string err;
};

struct ScanCase {
  const char *name;
  std::vector<FakeConverterRecord> devices;
  // This is the result the fake gives when asked for the device count. The failing_count case
  // shows that -99 ends the scan before any converter is opened.
  int count_status;
  int a, b, c;
  int opened;  // index of the converter that must be open afterwards, -1 for none
  std::vector<int> opens;  // attempts to open each converter
  const char *stderr_text;
};

void PrintTo(const ScanCase &c, std::ostream *os) { *os << c.name; }

class FtdiScan : public FtdiTransport, public ::testing::WithParamInterface<ScanCase> {};

// After the scan, only the converter at index opened is open, every converter's open count matches
// opens, and closing the device releases that converter.
TEST_P(FtdiScan, OpensTheFirstAcceptedConverterOnly) {
  const ScanCase &t = GetParam();
  bus.devices = t.devices;
  bus.count_status = t.count_status;
  ls_dev *dev = open(t.a, t.b, t.c);
  EXPECT_EQ(err, t.stderr_text);
  for (size_t i = 0; i < bus.devices.size(); ++i) {
    const bool expected = static_cast<int>(i) == t.opened;
    EXPECT_EQ(bus.devices[i].open_now, expected) << "converter " << i;
    EXPECT_EQ(bus.devices[i].opens, t.opens.at(i)) << "converter " << i;
  }
  ASSERT_EQ(dev != nullptr, t.opened >= 0);
  if (dev) {
    // ls_get_id reports only the product half of the id, so wrench_b (0x0403E849) gives 0xE849.
    EXPECT_EQ(ls_get_id(dev), bus.devices[static_cast<size_t>(t.opened)].id & 0xFFFF);
    // The FTDI device is a byte device: reads are not whole packets.
    EXPECT_EQ(dev->functions->full_packet_read, 0);
    ls_close(dev);
    EXPECT_FALSE(bus.devices[static_cast<size_t>(t.opened)].open_now);
  }
}

// Tracing the cases: in two_accepted, index 0 holds e849 and is taken, so index 1 is never opened
// (opens {1, 0}). A foreign id or a failed id query is rejected without opening the converter
// (opens 0). A busy converter counts one open and is then skipped. With both ids 0, e848 and e849
// are both accepted.
INSTANTIATE_TEST_SUITE_P(
    Bus, FtdiScan,
    ::testing::Values(
        ScanCase{"two_accepted_open_the_lower_index", {converter(wrench_b), converter(wrench_a)}, 0,
                 0xE848, 0xE849, -1, 0, {1, 0}, "device found 0 VID 403 PID e849 1234\n"},
        ScanCase{"accepted_then_foreign", {converter(wrench_a), converter(0x04031234)}, 0, 0xE848, 0xE849, -1, 0, {1, 0},
                 "device found 0 VID 403 PID e848 1234\n"},
        ScanCase{"foreign_then_accepted", {converter(0x04031234), converter(wrench_b)}, 0, 0xE848, 0xE849, -1, 1, {0, 1},
                 "VID 403 PID 1234 vs e848 e849\ndevice found 1 VID 403 PID e849 1234\n"},
        ScanCase{"only_a_generic_converter", {converter(generic)}, 0, 0xE848, 0xE849, -1, -1, {0},
                 "VID 403 PID 6001 vs e848 e849\nKein Device mit korrekter Pid failed 0\n"},
        ScanCase{"busy_index_is_skipped", {converter(wrench_a, FTDI_STATUS_BUSY), converter(wrench_b)}, 0, 0xE848,
                 0xE849, -1, 1, {1, 1}, "ftdi port 0 busy\ndevice found 1 VID 403 PID e849 1234\n"},
        ScanCase{"open_failure", {converter(wrench_a, -4)}, 0, 0xE848, 0xE849, -1, -1, {1},
                 "FT_Open 0 failed -4\nKein Device mit korrekter Pid failed 0\n"},
        ScanCase{"id_query_failure", {converter(wrench_a, 0, -3), converter(wrench_b)}, 0, 0xE848, 0xE849, -1, 1, {0, 1},
                 "FT_GetDeviceInfo -3\ndevice found 1 VID 403 PID e849 1234\n"},
        ScanCase{"none_accepted", {converter(0x04031234), converter(0x1234E848)}, 0, 0xE848, 0xE849, -1, -1, {0, 0},
                 "VID 403 PID 1234 vs e848 e849\nVID 1234 PID e848 vs e848 e849\n"
                 "Kein Device mit korrekter Pid failed 0\n"},
        ScanCase{"zero_devices", {}, 0, 0xE848, 0xE849, -1, -1, {}, ""},
        ScanCase{"failing_count", {converter(wrench_a)}, -99, 0xE848, 0xE849, -1, -1, {0},
                 "Fehler bei ListDevices failed -99\n"},
        ScanCase{"both_ids_zero_accept_e848", {converter(wrench_a)}, 0, 0, 0, -1, 0, {1},
                 "device found 0 VID 403 PID e848 1234\n"},
        ScanCase{"both_ids_zero_accept_e849", {converter(wrench_b)}, 0, 0, 0, -1, 0, {1},
                 "device found 0 VID 403 PID e849 1234\n"},
        ScanCase{"third_id_accepted", {converter(0x04031234)}, 0, 0xE848, 0xE849, 0x1234, 0, {1},
                 "device found 0 VID 403 PID 1234 1234\n"},
        // -1 at the first opening must not turn into product 0xFFFF.
        ScanCase{"third_id_minus_one_accepts_nothing_more", {converter(0x0403FFFF)}, 0, 0xE848, 0xE849, -1, -1, {0},
                 "VID 403 PID ffff vs e848 e849\nKein Device mit korrekter Pid failed 0\n"}),
    [](const ::testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.name); });

// Seeing a generic 6001 converter sets the flag. The flag stays set after the bus is emptied, and
// only usb_scan_forget in SetUp resets it.
TEST_F(FtdiTransport, GenericConverterSetsTheFlag) {
  EXPECT_FALSE(ftdi_saw_generic_device()) << "after usb_scan_forget, as in a fresh process";
  bus.devices = {converter(generic)};
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(ftdi_saw_generic_device());
  bus.devices.clear();  // the flag is never cleared
  EXPECT_EQ(open(), nullptr);
  EXPECT_TRUE(ftdi_saw_generic_device());
}

// While nothing changes on the bus the same lines are not printed again; a change, and a device
// that was found and lost, print again. Each scan a period after the last (the transports' log has
// forgotten the lines it told), so that what shows is the scan's own choice; within the period, the
// lines it told already are counted.
TEST_F(FtdiTransport, RepeatedScansPrintOnlyWhenTheSituationChanges) {
  // Clearing the repeat log for program_budget makes each scan look as if a full period has passed
  // since the last one.
  const auto open_later = [this] {
    repeat_forget_all(program_budget());
    return open();
  };
  bus.devices = {converter(generic)};
  const std::string generic_lines = "VID 403 PID 6001 vs e848 e849\nKein Device mit korrekter Pid failed 0\n";
  EXPECT_EQ(open_later(), nullptr);
  EXPECT_EQ(err, generic_lines);
  // These five identical scans print nothing even with the log cleared, so the scan itself holds
  // back lines for an unchanged bus.
  for (int poll = 0; poll < 5; ++poll) {
    EXPECT_EQ(open_later(), nullptr);
    EXPECT_EQ(err, "");
  }
  // Adding a converter whose open fails changes the situation, so the generic line is printed
  // again together with the new failure.
  bus.devices.push_back(converter(wrench_a, -4));
  EXPECT_EQ(open_later(), nullptr);
  EXPECT_EQ(err, "VID 403 PID 6001 vs e848 e849\nFT_Open 1 failed -4\nKein Device mit korrekter Pid failed 0\n");
  bus.devices[1].open_status = 0;
  // Once the open succeeds, the same bus prints the generic line plus the "device found" line for
  // index 1.
  ls_dev *dev = open_later();
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(err, "VID 403 PID 6001 vs e848 e849\ndevice found 1 VID 403 PID e848 1234\n");
  ls_close(dev);
  // Losing the device that was found counts as a change, so the generic lines print again.
  bus.devices.pop_back();
  EXPECT_EQ(open_later(), nullptr);
  EXPECT_EQ(err, generic_lines);
  bus.devices.push_back(converter(wrench_a, -4));
  // Plain open() does not clear the log. The generic lines were just told within the period, so
  // only the new failure line appears.
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(err, "FT_Open 1 failed -4\n") << "within the period: the lines told already are counted";
}

TEST_F(FtdiTransport, OpeningConfiguresTheConverter) {
  bus.devices = {converter(wrench_a)};
  ls_dev *dev = open();
  ASSERT_NE(dev, nullptr);
  // The converter is configured in this order: 57600 baud, 8 data bits with no parity and one stop
  // bit, no flow control, special characters off, latency 1, timeouts 20/50, then purge 3.
  EXPECT_EQ(bus.devices[0].calls, (std::vector<std::string>{"baud 57600", "data 8 0 0", "flow none", "chars off",
                                                            "latency 1", "timeouts 20 50", "purge 3"}));
  // The 20 ms read timeout given to the converter is also kept on the device record.
  EXPECT_EQ(dev->read_timeout_ms, 20u);
  ls_close(dev);
}

// A converter that refuses its configuration is reported and not used; the process goes on.
TEST_F(FtdiTransport, FailedConfigurationLeavesTheConverterUnused) {
  bus.devices = {converter(wrench_a)};
  // The fake fails only the latency call, with status -9, so the earlier configuration calls
  // succeed.
  bus.devices[0].fail_call = "latency";
  bus.devices[0].fail_status = -9;
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(err, "device found 0 VID 403 PID e848 1234\nFT_SetLatencyTimer failed -9\n");
  // The converter is closed again after the refused configuration.
  EXPECT_FALSE(bus.devices[0].open_now);
}

TEST_F(FtdiTransport, ReadWaitsTheReadTimeoutThenReportsNothing) {
  bus.devices = {converter(wrench_a)};
  ls_dev *dev = open();
  ASSERT_NE(dev, nullptr);
  unsigned char buffer[8];
  const uint32_t start = ms_ticks();
  // With nothing queued, the read waits at least the 20 ms read timeout and then returns 0.
  EXPECT_EQ(ls_read(dev, buffer, 1), 0);
  EXPECT_GE(ms_ticks() - start, 20u);

  // One queued chunk is handed out one byte per read, because each read asks for a capacity of 1.
  bus.devices[0].reads = {{0xAE, 0x01}};
  EXPECT_EQ(ls_read(dev, buffer, 1), 1);
  EXPECT_EQ(buffer[0], 0xAE);
  EXPECT_EQ(ls_read(dev, buffer, 1), 1);
  EXPECT_EQ(buffer[0], 0x01);

  bus.devices[0].read_status = -7;
  ::testing::internal::CaptureStderr();
  // A failing FT_Read is reported on stderr and returned as -1, not as the fake's -7.
  EXPECT_EQ(ls_read(dev, buffer, 1), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "FT_Read failed -7\n");

  const unsigned char telegram[] = {0xAB, 0x01, 0x05, 0xB1};
  EXPECT_EQ(ls_write(dev, telegram, 4), 4);
  EXPECT_EQ(bus.devices[0].written, std::vector<uint8_t>(telegram, telegram + 4));
  ls_close(dev);
}

struct ParityCase {
  char parity;
  int stop_bits;
  int bits;
  const char *call;
};

TEST_F(FtdiTransport, DataCharacteristicsAreCodedForTheConverter) {
  bus.devices = {converter(wrench_a)};
  ls_dev *dev = open();
  ASSERT_NE(dev, nullptr);
  // The cases show how parity letters are coded: N=0, O=1, E=2, M=3, S=4, and any other letter
  // falls back to 0. One stop bit is coded as 0 and two as 2, and the bit count passes through
  // unchanged. For example, 'E' with 2 stop bits and 7 bits gives "data 7 2 2".
  const ParityCase cases[] = {
      {'N', 1, 8, "data 8 0 0"}, {'O', 1, 8, "data 8 0 1"}, {'E', 2, 7, "data 7 2 2"},
      {'M', 1, 8, "data 8 0 3"}, {'S', 1, 8, "data 8 0 4"}, {'x', 1, 8, "data 8 0 0"},
  };
  for (const ParityCase &t : cases) {
    bus.devices[0].calls.clear();
    EXPECT_EQ(ls_set_data_characteristics(dev, 9600, t.bits, t.parity, t.stop_bits), 0);
    // The baud rate is set before the data characteristics on every call.
    EXPECT_EQ(bus.devices[0].calls, (std::vector<std::string>{"baud 9600", t.call})) << t.parity;
  }
  ls_close(dev);
}

struct SlotFailure {
  const char *fail_call;
  const char *line;
  int (*run)(ls_dev *dev);
};

// The slots that once ended the process now report and fail.
TEST_F(FtdiTransport, FailingSlotsReportAndReturnAnError) {
  // Each slot is run on a freshly opened converter. A failed serial number query yields an empty
  // string, which the lambda maps to -1.
  const SlotFailure cases[] = {
      {"baud", "set_baudrate failed -2\n", [](ls_dev *d) { return ls_set_baudrate(d, 57600); }},
      {"data", "set_data_characteristics failed -2\n",
       [](ls_dev *d) { return ls_set_data_characteristics(d, 57600, 8, 'N', 1); }},
      {"purge", "purge failed -2\n", [](ls_dev *d) { return ls_purge(d); }},
      {"timeouts", "set_timeout failed -2\n", [](ls_dev *d) { return ls_set_timeout(d, 30); }},
      {"serial", "get_active_serno failed -2\n",
       [](ls_dev *d) { return *ls_get_active_serno(d) == '\0' ? -1 : 0; }},
  };
  for (const SlotFailure &t : cases) {
    bus.devices = {converter(wrench_a)};
    ls_dev *dev = open();
    ASSERT_NE(dev, nullptr);
    bus.devices[0].fail_call = t.fail_call;
    bus.devices[0].fail_status = -2;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(t.run(dev), -1) << t.fail_call;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), t.line);
    ls_close(dev);
  }
}

TEST_F(FtdiTransport, SerialNumberOfTheOpenConverter) {
  bus.devices = {converter(wrench_a)};
  ls_dev *dev = open();
  ASSERT_NE(dev, nullptr);
  EXPECT_STREQ(ls_get_active_serno(dev), "FTX1");
  // ls_data_available follows whether the fake converter has reads queued.
  EXPECT_FALSE(ls_data_available(dev));
  bus.devices[0].reads = {{0xAE}};
  EXPECT_TRUE(ls_data_available(dev));
  ls_close(dev);
}

}  // namespace
