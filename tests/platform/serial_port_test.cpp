#include "platform/serial_port.h"

#include <gtest/gtest.h>

namespace {

// Pseudo-terminals force 8 bits without parity, so the settings are checked on the record.
TEST(SerialPortLine, ParityDataAndStopBits) {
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
  for (const auto &c : cases) {  // in sequence: each starts from the previous settings
    SCOPED_TRACE(c.parity);
    ASSERT_TRUE(serial_port_line_settings(&t, 57600, c.data_bits, c.parity, c.stop_bits));
    EXPECT_EQ(t.c_cflag & (c.set | CSIZE), c.set);
    EXPECT_EQ(t.c_cflag & c.clear, 0u);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B57600));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B57600));
  }
  EXPECT_FALSE(serial_port_line_settings(&t, 12345, 8, 'N', 1));
  EXPECT_FALSE(serial_port_line_settings(&t, 57600, 9, 'N', 1));
}

TEST(SerialPortOpen, MissingPathOrNoTerminal) {
  EXPECT_EQ(serial_port_open("/nonexistent/tty"), -1);
  EXPECT_EQ(serial_port_open("/etc/hostname"), -1);
}

}  // namespace
