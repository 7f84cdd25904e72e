// The COM transport over a pseudo-terminal pair: the test holds the master end.
#include "devicelink/libserial_common.h"
#include "devicelink/repeat_log.h"
#include "devicelink/tgm_link.h"
#include "platform/mstime.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Pty {
  int master = -1;
  std::string slave;

  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
      slave = ptsname(master);
  }
  ~Pty() { hang_up(); }
  void hang_up() {
    if (master >= 0)
      close(master);
    master = -1;
  }
  // What arrives at the master within the time.
  Bytes receive(size_t want, int timeout_ms = 1000) const {
    Bytes got;
    pollfd p{master, POLLIN, 0};
    while (got.size() < want && poll(&p, 1, timeout_ms) > 0) {
      unsigned char buf[256];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0)
        break;
      got.insert(got.end(), buf, buf + n);
    }
    return got;
  }
};

// Waits until bytes written to the master can be read at the port (a busy
// machine hands them on late; the link's read time-out is only 10 ms).
bool readable(const ls_dev *dev) {
  pollfd p{dev->fd, POLLIN, 0};
  return poll(&p, 1, 1000) == 1;
}

// Port n names the pty's slave, the ports before it name nothing.
class ComPort : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(pty_.slave.empty());
    setenv("LS_IMPL", "Serial", 1);
    name_ports(pty_.slave, 0);
    com_forget_open_results();  // a port that failed in an earlier case prints its failure again
    repeat_forget_all(program_budget());  // and what the transports told is told again
  }
  void TearDown() override { ls_close(dev_); }

  static void name_ports(const std::string &path, int at) {
    for (int n = 0; n < 8; ++n)
      setenv(("LS_COM" + std::to_string(n)).c_str(), n == at ? path.c_str() : "/nonexistent/port", 1);
  }

  // What the port delivers within a second: a busy machine hands a pty's bytes on late.
  Bytes read_at_most(size_t want) {
    Bytes got;
    unsigned char buf[16];
    const uint32_t start = ms_ticks();
    for (int n; got.size() < want && ms_ticks() - start < 1000 && (n = ls_read(dev_, buf, sizeof buf)) >= 0;)
      got.insert(got.end(), buf, buf + n);
    return got;
  }

  Pty pty_;
  ls_dev *dev_ = nullptr;
};

TEST_F(ComPort, OpensTheFirstPortThatExists) {
  name_ports(pty_.slave, 3);
  setenv("LS_COM1", "/etc/hostname", 1);  // exists, but is no terminal
  testing::internal::CaptureStdout();
  dev_ = ls_open(0xE848, 0xE849, -1);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(dev_, nullptr);
  // A port that does not open says why.
  const std::string missing = std::string("=-1 (") + strerror(ENOENT) + ")\n";
  EXPECT_EQ(out, "open /nonexistent/port" + missing + "open /etc/hostname=-1 (" + strerror(ENOTTY) + ")\n" +
                 "open /nonexistent/port" + missing + "open " + pty_.slave + "=" + std::to_string(dev_->fd) + "\n");
  EXPECT_EQ(dev_->functions->full_packet_read, 0);
  // What the port has no operation for, the dispatcher answers.
  EXPECT_EQ(ls_get_id(dev_), 72u);
  EXPECT_STREQ(ls_get_active_serno(dev_), "HID");
  EXPECT_TRUE(ls_data_available(dev_));
  EXPECT_EQ(ls_purge(dev_), LS_NOT_SUPPORTED);
  EXPECT_EQ(ls_set_timeout(dev_, 30), LS_NOT_SUPPORTED);
}

TEST_F(ComPort, BytesPassUnchangedAndAreNotEchoed) {
  testing::internal::CaptureStdout();
  dev_ = com_open(0);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(dev_, nullptr);
  const Bytes raw = {0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0xFF, 0x00};
  EXPECT_EQ(ls_write(dev_, raw.data(), 8), 8);
  EXPECT_EQ(pty_.receive(8), raw);

  ASSERT_EQ(write(pty_.master, raw.data(), 8), 8);
  EXPECT_EQ(read_at_most(8), raw);
  EXPECT_TRUE(pty_.receive(1, 50).empty()) << "the port echoed what it received";
}

TEST_F(ComPort, SilentPortTimesOutAfterItsReadTimeout) {
  testing::internal::CaptureStdout();
  dev_ = com_open(0);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(dev_, nullptr);
  unsigned char byte;
  const uint32_t start = ms_ticks();
  EXPECT_EQ(ls_read(dev_, &byte, 1), 0);
  EXPECT_GE(ms_ticks() - start, 9u);
}

TEST_F(ComPort, RefusedLineSettingIsReported) {
  testing::internal::CaptureStdout();
  dev_ = com_open(0);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(dev_, nullptr);
  EXPECT_EQ(ls_set_data_characteristics(dev_, 19200, 8, 'N', 2), 0);
  testing::internal::CaptureStderr();
  EXPECT_LT(ls_set_data_characteristics(dev_, 12345, 8, 'N', 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("set_data_characteristics failed: ") + strerror(EINVAL) + "\n");
}

// With no wrench the link scans the ports every 10 ms, for hours: a port's failed open is printed
// when it first fails and when its result changes, never again at the next scan; at the change, how
// often the failure came since. A port that appears, goes and comes back (here a link to the pty)
// prints each change once; its opens are told once a period.
TEST_F(ComPort, AFailedOpenIsPrintedOnlyWhenThePortsResultChanges) {
  const TempDir dir;
  const std::string port2 = dir.file("com2");
  std::string missing_ports;
  for (int n = 0; n < 8; ++n) {
    const std::string path = n == 2 ? port2 : "/nonexistent/port" + std::to_string(n);
    setenv(("LS_COM" + std::to_string(n)).c_str(), path.c_str(), 1);
    missing_ports += "open " + path + "=-1 (" + strerror(ENOENT) + ")\n";
  }
  // What `scans` scans of the link print. The port that opened is closed again, as a lost wrench's
  // is; `opened` gets the line each open ought to print.
  std::string opened;
  const auto scan = [&](int scans) {
    opened.clear();
    testing::internal::CaptureStdout();
    for (int i = 0; i < scans; ++i)
      if (ls_dev *dev = ls_open(0xE848, 0xE849, -1)) {
        opened += "open " + port2 + "=" + std::to_string(dev->fd) + "\n";
        ls_close(dev);
      }
    return testing::internal::GetCapturedStdout();
  };
  const std::string gone = "open " + port2 + "=-1 (" + strerror(ENOENT) + ")\n";
  // How long the scans took is the machine's: left out.
  const auto gone_more = [&](int times) {
    return gone.substr(0, gone.size() - 1) + " (" + std::to_string(times) + " more times in S s)\n";
  };
  const auto timeless = [](const std::string &text) {
    return std::regex_replace(text, std::regex(R"( in (under 1|\d+) s\))"), " in S s)");
  };

  EXPECT_EQ(scan(300), missing_ports) << "each port once";
  ASSERT_EQ(symlink(pty_.slave.c_str(), port2.c_str()), 0);
  std::string seen = timeless(scan(1));
  EXPECT_EQ(seen, gone_more(299) + opened) << "the ports before it fail as before: not printed";
  // A port that keeps hanging up is opened anew at every scan: its open is counted as any line the
  // transports repeat.
  EXPECT_EQ(scan(3), "") << "opened again within a period";
  EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 3);
  ASSERT_EQ(unlink(port2.c_str()), 0);
  EXPECT_EQ(scan(300), gone) << "gone: once";
  ASSERT_EQ(symlink(pty_.slave.c_str(), port2.c_str()), 0);
  seen = timeless(scan(1));
  EXPECT_EQ(seen, gone_more(299)) << "back, within the period of its last open";
  EXPECT_FALSE(opened.empty());
  ASSERT_EQ(unlink(port2.c_str()), 0);
  EXPECT_EQ(scan(1), gone) << "gone again";

  // A fresh start forgets what was printed.
  com_forget_open_results();
  EXPECT_EQ(scan(2), missing_ports);
}

// The wrench (here: the pty's master) goes away: the link notices and scans again.
TEST_F(ComPort, HangUpIsATransportErrorAndTheLinkReopens) {
  testing::internal::CaptureStdout();
  tgm_link *link = tgm_link_new(0xE848, 0xE849);
  ASSERT_NE(link->serdev, nullptr);
  const Bytes ping = {0xAE, 0x01, 0x05, 0xB4};
  ASSERT_EQ(write(pty_.master, ping.data(), 4), 4);
  ASSERT_TRUE(readable(link->serdev));
  EXPECT_EQ(tgm_link_receive(link), 1);
  EXPECT_EQ(tgm_link_receive(link), TGM_TIMEOUT);

  pty_.hang_up();
  unsigned char byte;
  testing::internal::CaptureStderr();
  EXPECT_LT(ls_read(link->serdev, &byte, 1), 0) << "a hang-up must not look like silence";
  EXPECT_EQ(tgm_link_receive(link), TGM_HW_ERROR);
  // The port says why (the reason depends on the kernel: a hang-up or an I/O error; the second read's
  // failure, the same, is counted), the link that the read failed.
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string link_line = "ls_read error -1\n";
  EXPECT_EQ(said.rfind("read failed: ", 0), 0u) << said;
  EXPECT_EQ(said.substr(said.size() - std::min(said.size(), link_line.size())), link_line) << said;
  EXPECT_EQ(link->serdev, nullptr);

  Pty again;
  name_ports(again.slave, 0);
  EXPECT_EQ(tgm_link_receive(link), TGM_TIMEOUT);
  ASSERT_NE(link->serdev, nullptr);
  ASSERT_EQ(write(again.master, ping.data(), 4), 4);
  ASSERT_TRUE(readable(link->serdev));
  EXPECT_EQ(tgm_link_receive(link), 1);
  testing::internal::GetCapturedStdout();
  tgm_link_delete(link);
}

}  // namespace
