// COM port transport on termios (also the way to the simulator over a pty).
#include "devicelink/libserial_common.h"

#include "platform/serial_port.h"

#include <cstdlib>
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

int com_read(ls_dev *dev, unsigned char *buffer, int capacity) {
  return serial_port_read(dev->fd, buffer, capacity, dev->read_timeout_ms);
}

int com_write(ls_dev *dev, const unsigned char *bytes, int count) {
  return serial_port_write(dev->fd, bytes, count, write_timeout_ms);
}

int com_set_data_characteristics(ls_dev *dev, int baud, int data_bits, char parity, int stop_bits) {
  const int result = serial_port_set_line(dev->fd, baud, data_bits, parity, stop_bits);
  if (result < 0)
    ls_report_error("set_data_characteristics", result);
  return result;
}

int com_set_baudrate(ls_dev *dev, int baud) { return com_set_data_characteristics(dev, baud, 8, 'N', 1); }

int com_nothing(ls_dev *) { return 0; }

void com_close(ls_dev *dev) {
  serial_port_close(dev->fd);
  ls_close_dump(dev);
  free(dev);
}

int com_set_timeout(ls_dev *, uint32_t) { return 0; }

bool com_data_available(ls_dev *) { return true; }

uint32_t com_get_id(ls_dev *) { return 72; }

const char *com_get_active_serno(ls_dev *) { return "HID"; }

const ls_functions com_functions = {
    com_read,    com_write,        com_set_baudrate,   com_set_data_characteristics,
    com_nothing, com_close,        ls_keep_read_timeout, com_set_timeout,
    com_data_available, com_get_id, com_get_active_serno, 0};

}  // namespace

ls_dev *com_open(int first) {
  for (int n = first; n <= last_port; ++n) {
    const std::string path = port_path(n);
    const int fd = serial_port_open(path.c_str());
    printf("open %s=%d\n", path.c_str(), fd);
    if (fd < 0)
      continue;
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
