/*
 * Tests the serial port wrapper in three ways. Line settings are checked on a bare termios record,
 * opening is checked against a missing path and a regular file, and reads, writes and a hang-up
 * run on a pseudo-terminal whose master end the test owns. Every call returns a serial_result that
 * carries -1 on failure, with the reason kept in its error member, and the tests check that pair
 * rather than the global errno. PtyPort unlocks the master before asking for the slave path, and
 * its destructor closes the port before the master.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Pseudo-terminals force 8 bits without parity, so the settings are checked on the record.
TEST(SerialPortLine, ParityDataAndStopBits) {
  // Each case lists bits that must be on and bits that must be off. CSIZE is added to the mask so
  // the whole data-size field must equal the expected CSn, for example CS5 with no other size bits
  // for 'S'.
  const struct {
    char parity;
    int data_bits, stop_bits;
    tcflag_t set, clear;
  } cases[] = {
      {'E', 7, 2, CS7 | PARENB | CSTOPB, PARODD | CMSPAR},
      {'O', 8, 1, CS8 | PARENB | PARODD, CMSPAR | CSTOPB},
      {'X', 8, 1, CS8 | PARENB | PARODD, CMSPAR | CSTOPB},  // unknown letter keeps the parity
      {'M', 8, 1, CS8 | PARENB | PARODD | CMSPAR, CSTOPB},
      {'S', 5, 1, CS5 | PARENB | CMSPAR, PARODD | CSTOPB},
      {'N', 8, 1, CS8, PARENB | PARODD | CMSPAR | CSTOPB},
  };
  termios t{};
  // One termios runs through all cases, so 'X' coming after 'O' shows that an unknown letter
  // leaves the odd-parity bits from before in place.
  for (const auto &c : cases) {  // in sequence: each starts from the previous settings
    SCOPED_TRACE(c.parity);
    ASSERT_TRUE(serial_port_line_settings(&t, 57600, c.data_bits, c.parity, c.stop_bits));
    EXPECT_EQ(t.c_cflag & (c.set | CSIZE), c.set);
    EXPECT_EQ(t.c_cflag & c.clear, 0u);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B57600));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B57600));
  }
  // 12345 has no termios speed constant, and 9 data bits have no CSIZE value, so both are refused.
  EXPECT_FALSE(serial_port_line_settings(&t, 12345, 8, 'N', 1));
  EXPECT_FALSE(serial_port_line_settings(&t, 57600, 9, 'N', 1));
}

// Each failure keeps the system's reason beside the result.
TEST(SerialPortOpen, MissingPathOrNoTerminalSaysWhy) {
  const struct {
    const char *path;
    int error;
  } cases[] = {{"/nonexistent/tty", ENOENT}, {"/etc/hostname", ENOTTY}};
  for (const auto &c : cases) {
    const serial_result r = serial_port_open(c.path);
    EXPECT_TRUE(r.failed()) << c.path;
    EXPECT_EQ(r.value, -1) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path << ": " << strerror(r.error);
  }
}

// A pseudo-terminal whose master end the test holds and can hang up.
struct PtyPort {
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  serial_result port{-1, 0};

  // grantpt and unlockpt must both succeed before the slave path from ptsname can be opened;
  // otherwise port stays at -1 and the test's assertion reports it.
  PtyPort() {
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
      port = serial_port_open(ptsname(master));
  }
  ~PtyPort() {
    serial_port_close(port.value);
    hang_up();
  }
  // Setting master to -1 lets the destructor call this again after the test has hung up, without
  // closing the descriptor twice.
  void hang_up() {
    if (master >= 0)
      close(master);
    master = -1;
  }
};

TEST(SerialPortFailures, EachKeepsItsReason) {
  PtyPort pty;
  ASSERT_FALSE(pty.port.failed()) << strerror(pty.port.error);
  const int fd = pty.port.value;
  const serial_result good = serial_port_set_line(fd, 57600, 8, 'N', 1);
  EXPECT_EQ(good.value, 0);
  EXPECT_EQ(good.error, 0);
  const serial_result rate = serial_port_set_line(fd, 12345, 8, 'N', 1);
  EXPECT_EQ(rate.value, -1);
  EXPECT_EQ(rate.error, EINVAL);

  unsigned char byte = 0;
  // A one-millisecond wait on a line nobody writes to must end with value 0 and error 0.
  const serial_result silent = serial_port_read(fd, &byte, 1, 1);
  EXPECT_EQ(silent.value, 0) << "a silent line is a time-out, not a failure";
  EXPECT_EQ(silent.error, 0);

  // Nobody reads the master end: the line fills up and the write runs out of time.
  const std::vector<unsigned char> flood(1 << 20, 0x55);
  // A mebibyte is more than the line takes without a reader, so within 20 ms the write must report
  // ETIMEDOUT rather than a partial count.
  const serial_result full = serial_port_write(fd, flood.data(), static_cast<int>(flood.size()), 20);
  EXPECT_EQ(full.value, -1);
  EXPECT_EQ(full.error, ETIMEDOUT) << strerror(full.error);

  // Closing the master hangs up the slave end, so the next read must fail with an error instead of
  // returning the 0 of a time-out.
  pty.hang_up();
  const serial_result gone = serial_port_read(fd, &byte, 1, 1000);
  EXPECT_EQ(gone.value, -1) << "a hang-up must not look like silence";
  EXPECT_TRUE(gone.error == EIO || gone.error == EPIPE) << strerror(gone.error);
  const serial_result unwritable = serial_port_write(fd, &byte, 1, 1000);
  EXPECT_EQ(unwritable.value, -1);
  EXPECT_NE(unwritable.error, 0);
}

}  // namespace
