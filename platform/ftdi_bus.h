#ifndef NORVANE_PLATFORM_FTDI_BUS_H
#define NORVANE_PLATFORM_FTDI_BUS_H

// The few things the FTDI transport needs of the converters on the USB bus: a census addressed by
// index, the ids of each (read from the descriptor, so a foreign converter is never opened, and
// another program's serial cable is never taken from its kernel driver), opening one, and the
// serial-port operations on an opened one. The real backend sits on libftdi1; tests install a fake
// bus with ftdi_use_bus().
//
// Every call returns a status: 0 is success, FTDI_STATUS_BUSY means another program holds the
// converter, any other value is the backend's own error code (negative for libftdi1/libusb).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum : int {
  FTDI_STATUS_OK = 0,
  FTDI_STATUS_BUSY = 1,
};

// Purge masks of FtdiConverter::purge.
enum : unsigned {
  FTDI_PURGE_RX = 1,
  FTDI_PURGE_TX = 2,
};

// One opened converter; destroying it closes it.
class FtdiConverter {
public:
  virtual ~FtdiConverter() = default;
  // A number that tells the converter apart in diagnostics (bus and address on USB).
  virtual unsigned handle_value() const = 0;
  virtual int serial_number(std::string &serial) = 0;
  virtual int set_baudrate(int baud) = 0;
  // Stop bits coded 0 for one and 2 for two; parity 0 none, 1 odd, 2 even, 3 mark, 4 space.
  virtual int set_data_characteristics(int data_bits, int stop_code, int parity_code) = 0;
  virtual int set_flow_control_none() = 0;
  // Event and error characters off.
  virtual int set_chars_off() = 0;
  virtual int set_latency_timer(unsigned ms) = 0;
  virtual int set_timeouts(unsigned read_ms, unsigned write_ms) = 0;
  virtual int purge(unsigned mask) = 0;
  // Returns with what arrived (possibly nothing) within the converter's own read time-out.
  virtual int read(uint8_t *buffer, size_t capacity, size_t &received) = 0;
  virtual int write(const uint8_t *bytes, size_t count, size_t &written) = 0;
  // Bytes waiting in the receive queue.
  virtual int queue_status(size_t &rx_bytes) = 0;
};

// The converters present on the bus, counted and addressed by index (0 .. count-1).
class FtdiBus {
public:
  virtual ~FtdiBus() = default;
  // Takes a fresh census of the bus; indexes refer to that census until the next count().
  virtual int count(unsigned &devices) = 0;
  // Vendor id in the high 16 bits, product id in the low 16 bits.
  virtual int device_id(unsigned index, uint32_t &id) = 0;
  virtual int open(unsigned index, std::unique_ptr<FtdiConverter> &converter) = 0;
};

// The bus the FTDI transport scans: the libftdi1 backend unless a test installed another one.
FtdiBus &ftdi_bus();
// Installs a bus for tests (not owned); null goes back to the real one.
void ftdi_use_bus(FtdiBus *bus);

#endif
