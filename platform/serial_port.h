#ifndef NORVANE_PLATFORM_SERIAL_PORT_H
#define NORVANE_PLATFORM_SERIAL_PORT_H

#include <cstdint>
#include <termios.h>

// Serial ports (and pseudo-terminals) on termios, raw and non-blocking; every
// wait is bounded by poll(). A peer that went away (end of file, hang-up,
// error) is a failure (-1), never a time-out.

// Opens an existing terminal device for exclusive use in raw mode, local line,
// receiver on. The descriptor, or -1 when the path is missing or not a terminal.
int serial_port_open(const char *path);

// Line settings. Parity 'N' none, 'O' odd, 'E' even, 'M' mark, 'S' space, any
// other letter keeps the current parity; stop bits 1, anything else gives two.
// 0, or -1 for an unsupported rate or a refused setting.
int serial_port_set_line(int fd, int baud, int data_bits, char parity, int stop_bits);
// The same settings applied to a termios record; false for an unsupported rate or size.
bool serial_port_line_settings(termios *t, int baud, int data_bits, char parity, int stop_bits);

// Returns at once with the bytes present, else waits up to timeout_ms for the
// first byte: bytes read, 0 after the time-out, -1 on failure.
int serial_port_read(int fd, unsigned char *buffer, int capacity, uint32_t timeout_ms);

// Writes all bytes, waiting at most timeout_ms for room: count or -1.
int serial_port_write(int fd, const unsigned char *bytes, int count, uint32_t timeout_ms);

void serial_port_close(int fd);

#endif
