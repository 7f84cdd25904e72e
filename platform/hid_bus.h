#ifndef NORVANE_PLATFORM_HID_BUS_H
#define NORVANE_PLATFORM_HID_BUS_H

// The few things the HID transport needs of the HID interfaces present: a listing with the ids,
// opening one by its path, and reading and writing whole reports. The real backend is hidapi on
// hidraw; tests install a fake bus with hid_use_bus().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HidInterfaceInfo {
  std::string path;
  uint16_t vendor = 0;
  uint16_t product = 0;
};

// One opened HID interface; destroying it closes it.
class HidPort {
public:
  virtual ~HidPort() = default;
  // One input report (the report id first when the device numbers its reports). Returns the
  // bytes read, 0 when none arrived within timeout_ms, -1 on error with error set to the
  // system's error number.
  virtual long read(uint8_t *buffer, size_t capacity, unsigned timeout_ms, int &error) = 0;
  // One output report, report id first. Returns the bytes written or -1 with error set to the
  // system's error number.
  virtual long write(const uint8_t *report, size_t length, int &error) = 0;
};

class HidBus {
public:
  virtual ~HidBus() = default;
  virtual std::vector<HidInterfaceInfo> enumerate() = 0;
  // Null when the interface cannot be opened for reading and writing.
  virtual std::unique_ptr<HidPort> open(const std::string &path) = 0;
};

// The bus the HID transport scans: the hidapi backend unless a test installed another one.
HidBus &hid_bus();
// Installs a bus for tests (not owned); null goes back to the real one.
void hid_use_bus(HidBus *bus);

#endif
