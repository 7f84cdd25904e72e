#ifndef NORVANE_PLATFORM_SERIAL_PORT_H
#define NORVANE_PLATFORM_SERIAL_PORT_H

#include <cstdint>
#include <termios.h>

// Serial ports (and pseudo-terminals) on termios, raw and non-blocking; every
// wait is bounded by poll(). A peer that went away (end of file, hang-up,
// error) is a failure, never a time-out.

// What a port call gives back: its value (as each call says) or -1, and beside
// it the system's reason for a failure (an errno value; EPIPE when the other end
// went away, ETIMEDOUT when a write found no room in time), 0 when it succeeded.
struct serial_result {
  int value;
  int error;
  bool failed() const { return value < 0; }
};

// Opens an existing terminal device for exclusive use in raw mode, local line,
// receiver on. The value is the descriptor; fails when the path is missing, not
// a terminal or not ours to open.
serial_result serial_port_open(const char *path);

// Line settings. Parity 'N' none, 'O' odd, 'E' even, 'M' mark, 'S' space, any
// other letter keeps the current parity; stop bits 1, anything else gives two.
// Value 0; fails with EINVAL for an unsupported rate or size, or with the
// reason the terminal refused the setting.
serial_result serial_port_set_line(int fd, int baud, int data_bits, char parity, int stop_bits);
// The same settings applied to a termios record; false for an unsupported rate or size.
bool serial_port_line_settings(termios *t, int baud, int data_bits, char parity, int stop_bits);

// Returns at once with the bytes present, else waits up to timeout_ms for the
// first byte: the value is the bytes read, 0 after the time-out.
serial_result serial_port_read(int fd, unsigned char *buffer, int capacity, uint32_t timeout_ms);

// Writes all bytes, waiting at most timeout_ms for room: the value is the count.
serial_result serial_port_write(int fd, const unsigned char *bytes, int count, uint32_t timeout_ms);

void serial_port_close(int fd);

#endif
