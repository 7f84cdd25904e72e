// The link reaches the USB transports: LS_IMPL's choice through ls_open, then the HID fallback.
#include "devicelink/tgm_link.h"
#include "usb_fake_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class UsbLink : public ::testing::Test {
protected:
  void SetUp() override {
    usb_scan_forget();
    unsetenv("LS_USBID");
    unsetenv("LS_DUMP");
    unsetenv("LS_IMPL");  // an earlier case's choice
  }
  void TearDown() override { unsetenv("LS_IMPL"); }
  static void set_impl(const char *value) {
    if (value)
      setenv("LS_IMPL", value, 1);
    else
      unsetenv("LS_IMPL");
  }
};

struct ChoiceCase {
  const char *ls_impl;  // null: unset
  bool converter;       // an FTDI wrench converter is on the bus
  bool hid;             // a HID wrench is on the bus
  uint32_t opened_id;   // get_id of the device the link opens; 0: none
};

TEST_F(UsbLink, OpensTheChosenTransportThenFallsBackToHid) {
  const ChoiceCase cases[] = {
      {nullptr, true, true, 0xE848},   // FTDI first
      {"ftdi", true, true, 0xE848},
      {"hid", true, false, 0xE848},     // any other text is FTDI
      {nullptr, false, true, 72},       // nothing on FTDI: HID
      {"USB", true, true, 72},          // HID chosen
      {"usb", false, true, 72},
      {nullptr, false, false, 0},
  };
  for (const ChoiceCase &t : cases) {
    SCOPED_TRACE(t.ls_impl ? t.ls_impl : "(unset)");
    usb_scan_forget();
    set_impl(t.ls_impl);
    FakeFtdiBus ftdi;
    FakeHidBus hid;
    if (t.converter) {
      ftdi.devices.emplace_back();
      ftdi.devices.back().id = 0x0403E848;
    }
    if (t.hid) {
      hid.devices.emplace_back();
      hid.devices.back().info = {"/dev/hidraw0", 0x2047, 0x080D};
    }
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    tgm_link *link = tgm_link_new(0xE848, 0xE849);
    ls_close(link->serdev);  // the receive opens the device again, as after a lost one
    link->serdev = nullptr;
    const int result = tgm_link_receive(link);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    if (t.opened_id) {
      EXPECT_EQ(result, TGM_TIMEOUT);  // opened; the device stayed silent
      ASSERT_NE(link->serdev, nullptr);
      EXPECT_EQ(ls_get_id(link->serdev), t.opened_id);
    } else {
      EXPECT_EQ(result, TGM_HW_ERROR);
      EXPECT_EQ(link->serdev, nullptr);
    }
    tgm_link_delete(link);
  }
}

// With no wrench the link scans on every poll; after the first poll has said what it found, the
// polls stay quiet until something changes.
TEST_F(UsbLink, ScanningWithoutAWrenchDoesNotFloodStandardError) {
  FakeFtdiBus ftdi;
  FakeHidBus hid;
  ftdi.devices.emplace_back();
  ftdi.devices.back().id = 0x04036001;
  hid.devices.emplace_back();
  hid.devices.back().info = {"/dev/hidraw0", 0x046D, 0xC52B};

  ::testing::internal::CaptureStderr();
  tgm_link *link = tgm_link_new(0xE848, 0xE849);
  EXPECT_EQ(tgm_link_receive(link), TGM_HW_ERROR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "VID 403 PID 6001 vs e848 e849\nKein Device mit korrekter Pid failed 0\nUSB: no device found\n");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  for (int poll = 0; poll < 20; ++poll)
    EXPECT_EQ(tgm_link_receive(link), TGM_HW_ERROR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  // The wrench comes: the next poll opens it.
  hid.devices.emplace_back();
  hid.devices.back().info = {"/dev/hidraw1", 0x2047, 0x080D};
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(tgm_link_receive(link), TGM_TIMEOUT);
  ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  tgm_link_delete(link);
}

// The real buses on a machine without a wrench: nothing is found and repeated polls are quiet.
TEST_F(UsbLink, RealBusesWithoutAWrenchFindNothingQuietly) {
  for (const char *impl : {"ftdi", "usb"}) {
    SCOPED_TRACE(impl);
    usb_scan_forget();
    set_impl(impl);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    tgm_link *link = tgm_link_new(0xE848, 0xE849);
    const int first = tgm_link_receive(link);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    if (first != TGM_HW_ERROR) {
      tgm_link_delete(link);
      GTEST_SKIP() << "a wrench is attached";
    }
    ::testing::internal::CaptureStderr();
    for (int poll = 0; poll < 10; ++poll)
      EXPECT_EQ(tgm_link_receive(link), TGM_HW_ERROR);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(link->serdev, nullptr);
    tgm_link_delete(link);
  }
}

}  // namespace
