// COM port transport on termios (also the way to the simulator over a pty).
#include "devicelink/libserial_common.h"

#include "devicelink/repeat_log.h"
#include "platform/serial_port.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int last_port = 7;
const uint32_t read_timeout_ms = 10;
// A port without flow control drains on its own; this only bounds a stuck peer.
const uint32_t write_timeout_ms = 1000;

std::string port_path(int n) {
  const std::string name = "LS_COM" + std::to_string(n);
  const char *path = getenv(name.c_str());
  if (path && *path)
    return path;
  return "/dev/ttyS" + std::to_string(n);
}

// The link scans every 10 ms while no wrench answers; a failure printed at every scan would fill a
// desktop session's log. A port's failure is told once, and how often it came when the port's result
// changes (a new error, or the port opens): no count at intervals, which eight missing ports would
// turn into a steady trickle for as long as no wrench is plugged in. A log per port: two ports may
// be named alike.
struct PortLog {
  repeat_log failures;
  std::string failing;  // the line of the failure that goes on; empty once opened or before a try
  PortLog() { failures.period_s = 0; }
};
// Never destroyed, as the budget they draw on: the flush at exit still finds their counts.
PortLog *const port_logs = new PortLog[last_port + 1];

// The port's open result is `line` (empty: it opened).
void note_open_result(int n, const std::string &line) {
  PortLog &port = port_logs[n];
  if (port.failing != line && !port.failing.empty())
    repeat_end(&port.failures, port.failing);
  port.failing = line;
  if (!line.empty())
    repeat_note(&port.failures, repeat_to(repeat_stream::output), line);
}

// A failed port call says why on standard error; the link only sees the negative result.
int reported(const char *name, const serial_result &result) {
  if (result.failed())
    ls_report_reason(name, result.error);
  return result.value;
}

int com_read(ls_dev *dev, unsigned char *buffer, int capacity) {
  return reported("read", serial_port_read(dev->fd, buffer, capacity, dev->read_timeout_ms));
}

int com_write(ls_dev *dev, const unsigned char *bytes, int count) {
  return reported("write", serial_port_write(dev->fd, bytes, count, write_timeout_ms));
}

int com_set_data_characteristics(ls_dev *dev, int baud, int data_bits, char parity, int stop_bits) {
  return reported("set_data_characteristics", serial_port_set_line(dev->fd, baud, data_bits, parity, stop_bits));
}

int com_set_baudrate(ls_dev *dev, int baud) { return com_set_data_characteristics(dev, baud, 8, 'N', 1); }

void com_close(ls_dev *dev) {
  serial_port_close(dev->fd);
  ls_close_dump(dev);
  free(dev);
}

// No purge, time-outs of its own, queue query or device name: the dispatcher answers for those.
constexpr ls_functions com_functions = [] {
  ls_functions f{};
  f.read = com_read;
  f.write = com_write;
  f.set_baudrate = com_set_baudrate;
  f.set_data_characteristics = com_set_data_characteristics;
  f.close = com_close;
  f.set_read_timeout = ls_keep_read_timeout;
  return f;
}();

}  // namespace

ls_dev *com_open(int first) {
  for (int n = first; n <= last_port; ++n) {
    const std::string path = port_path(n);
    const serial_result opened = serial_port_open(path.c_str());
    if (opened.failed()) {
      note_open_result(n, "open " + path + "=-1 (" + strerror(opened.error) + ")\n");
      continue;
    }
    note_open_result(n, "");
    const int fd = opened.value;
    // Opened anew after every lost line: told once, then counted.
    transport_repeated(repeat_stream::output, "open " + path + "=", "open " + path + "=" + std::to_string(fd) + "\n");
    ls_dev *dev = static_cast<ls_dev *>(calloc(1, sizeof(ls_dev)));
    if (!dev) {
      serial_port_close(fd);
      return nullptr;
    }
    ls_init(dev, &com_functions);
    dev->fd = fd;
    // A port that refuses 57600 8N1 cannot talk to the wrench: give it up.
    if (ls_set_baudrate(dev, 57600) < 0) {
      ls_close(dev);
      return nullptr;
    }
    ls_set_read_timeout(dev, read_timeout_ms);
    return dev;
  }
  return nullptr;
}

void com_forget_open_results() {
  for (int n = 0; n <= last_port; ++n) {
    PortLog &port = port_logs[n];
    repeat_forget(&port.failures);
    port.failing.clear();
  }
}
