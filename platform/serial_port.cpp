/*
 * Drives termios devices in raw non-blocking mode and bounds every wait with poll against a start
 * tick from ms_ticks. Open sets raw mode once. set_line changes only the rate, size, parity and
 * stop bits, through serial_port_line_settings, which also works on a record not yet applied. Read
 * waits for a first byte and then takes what is present. Write loops until every byte is out, with
 * all its waits measured from one start. Failures come back as value -1 with an errno reason, so a
 * hang-up or end of file shows as EPIPE, never as a time-out.
 */
#include "platform/serial_port.h"

#include "platform/mstime.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Only these rates are accepted; any other baud, such as 250000, makes serial_port_set_line fail
// with EINVAL.
bool speed_of(int baud, speed_t *speed) {
  static const struct {
    int baud;
    speed_t speed;
  } rates[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},
               {19200, B19200}, {38400, B38400}, {57600, B57600},   {115200, B115200},
               {230400, B230400}, {460800, B460800}, {921600, B921600}};
  for (const auto &r : rates)
    if (r.baud == baud) {
      *speed = r.speed;
      return true;
    }
  return false;
}

bool data_bits_of(int bits, tcflag_t *size) {
  switch (bits) {
  case 5: *size = CS5; return true;
  case 6: *size = CS6; return true;
  case 7: *size = CS7; return true;
  case 8: *size = CS8; return true;
  }
  return false;
}

serial_result done(int value) { return {value, 0}; }
serial_result failed(int error) { return {-1, error}; }

// The reason behind poll's answer when the awaited event did not come: the other end went away
// (hang-up), the line reports an error, or the descriptor is not open.
int reason_of(short revents) {
  if (revents & POLLNVAL)
    return EBADF;
  if (revents & POLLERR)
    return EIO;
  return EPIPE;
}

// Waits for the events until the deadline: the revents (value), 0 after the time-out, or a failure.
serial_result wait_for(int fd, short events, uint32_t start, uint32_t timeout_ms) {
  for (;;) {
    // The time left is recomputed after each EINTR from the unsigned tick difference, which stays
    // correct across the wrap: start 4294967290 and now 10 give spent 16.
    const uint32_t spent = ms_ticks() - start;
    const int left = spent >= timeout_ms ? 0 : static_cast<int>(timeout_ms - spent);
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, left);
    if (n > 0)
      return done(p.revents);
    if (n == 0)
      return done(0);
    if (errno != EINTR)
      return failed(errno);
  }
}

}  // namespace

serial_result serial_port_open(const char *path) {
  const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return failed(errno);
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    const int error = errno;  // ENOTTY for a file that is no terminal
    close(fd);
    return failed(error);
  }
  // The ioctl's result is not checked, so the open goes on whether or not exclusive mode took
  // effect.
  ioctl(fd, TIOCEXCL);  // no second opener while we hold the port
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~CRTSCTS;
  // With VMIN and VTIME at 0, read returns at once with whatever is queued; all waiting is left to
  // poll.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    const int error = errno;
    close(fd);
    return failed(error);
  }
  return done(fd);
}

bool serial_port_line_settings(termios *t, int baud, int data_bits, char parity, int stop_bits) {
  speed_t speed;
  tcflag_t size;
  if (!speed_of(baud, &speed) || !data_bits_of(data_bits, &size))
    return false;
  cfsetspeed(t, speed);
  // CSIZE is cleared first, so the old size bits cannot mix with the new ones.
  t->c_cflag = (t->c_cflag & ~CSIZE) | size;
  switch (parity) {
  case 'N': t->c_cflag &= ~(PARENB | PARODD | CMSPAR); break;
  case 'O': t->c_cflag = (t->c_cflag & ~CMSPAR) | PARENB | PARODD; break;
  case 'E': t->c_cflag = (t->c_cflag & ~(CMSPAR | PARODD)) | PARENB; break;
  case 'M': t->c_cflag |= PARENB | CMSPAR | PARODD; break;
  case 'S': t->c_cflag = (t->c_cflag & ~PARODD) | PARENB | CMSPAR; break;
  default: break;
  }
  if (stop_bits == 1)
    t->c_cflag &= ~CSTOPB;
  else
    t->c_cflag |= CSTOPB;
  return true;
}

serial_result serial_port_set_line(int fd, int baud, int data_bits, char parity, int stop_bits) {
  termios t{};
  if (tcgetattr(fd, &t) != 0)
    return failed(errno);
  if (!serial_port_line_settings(&t, baud, data_bits, parity, stop_bits))
    return failed(EINVAL);
  return tcsetattr(fd, TCSANOW, &t) == 0 ? done(0) : failed(errno);
}

serial_result serial_port_read(int fd, unsigned char *buffer, int capacity, uint32_t timeout_ms) {
  const serial_result events = wait_for(fd, POLLIN, ms_ticks(), timeout_ms);
  if (events.failed() || events.value == 0)
    return events;
  // poll can report POLLHUP or POLLERR without POLLIN; that is treated as a failure, not a
  // time-out.
  if (!(events.value & POLLIN))
    return failed(reason_of(static_cast<short>(events.value)));  // hang-up or error without data
  const ssize_t n = read(fd, buffer, static_cast<size_t>(capacity));
  if (n > 0)
    return done(static_cast<int>(n));
  // A wake-up with nothing left to read counts like a time-out: value 0, no error.
  if (n < 0 && (errno == EAGAIN || errno == EINTR))
    return done(0);
  return failed(n < 0 ? errno : EPIPE);  // end of file: the other end is gone
}

serial_result serial_port_write(int fd, const unsigned char *bytes, int count, uint32_t timeout_ms) {
  const uint32_t start = ms_ticks();
  int written = 0;
  while (written < count) {
    const ssize_t n = write(fd, bytes + written, static_cast<size_t>(count - written));
    if (n > 0) {
      written += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno != EAGAIN)
      return failed(errno);
    // Every wait uses the same start, so timeout_ms bounds the whole write rather than each chunk.
    const serial_result events = wait_for(fd, POLLOUT, start, timeout_ms);
    if (events.failed())
      return events;
    if (events.value == 0)
      return failed(ETIMEDOUT);
    if (!(events.value & POLLOUT))
      return failed(reason_of(static_cast<short>(events.value)));
  }
  return done(count);
}

void serial_port_close(int fd) {
  if (fd >= 0)
    close(fd);
}
