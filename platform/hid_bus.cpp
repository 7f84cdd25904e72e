/*
 * Backs the HID transport with hidapi when its header is present at build time, else with a bus
 * that lists and opens nothing. hid_bus() returns the bus installed by hid_use_bus() if there is
 * one, otherwise one HidapiBus for the whole process, created on first use. Enumeration copies
 * each interface's path and ids into plain records and frees hidapi's list before returning, so
 * callers keep no hidapi memory. open wraps the handle in a HidapiPort that closes it when
 * destroyed.
 */
#include "platform/hid_bus.h"

#include <cerrno>
#include <climits>

#if __has_include(<hidapi.h>)
#define NORVANE_HAVE_HIDAPI 1
#include <hidapi.h>
#endif

namespace {

#ifdef NORVANE_HAVE_HIDAPI

class HidapiPort : public HidPort {
public:
  explicit HidapiPort(hid_device *dev) : dev_(dev) {}
  ~HidapiPort() override { hid_close(dev_); }
  HidapiPort(const HidapiPort &) = delete;
  HidapiPort &operator=(const HidapiPort &) = delete;

  long read(uint8_t *buffer, size_t capacity, unsigned timeout_ms, int &error) override {
    // errno is cleared first, so a failure that leaves errno untouched is reported as EIO rather
    // than a stale number. Time-outs above INT_MAX are clamped because hidapi takes an int.
    errno = 0;
    int got = hid_read_timeout(dev_, buffer, capacity, static_cast<int>(timeout_ms > INT_MAX ? INT_MAX : timeout_ms));
    if (got < 0)
      error = errno != 0 ? errno : EIO;
    return got;
  }

  long write(const uint8_t *report, size_t length, int &error) override {
    errno = 0;
    int written = hid_write(dev_, report, length);
    if (written < 0)
      error = errno != 0 ? errno : EIO;
    return written;
  }

private:
  hid_device *dev_;
};

// hidapi stays initialised until the process ends: the link keeps its device open to the end.
class HidapiBus : public HidBus {
public:
  std::vector<HidInterfaceInfo> enumerate() override {
    std::vector<HidInterfaceInfo> found;
    if (!init())
      return found;
    hid_device_info *list = hid_enumerate(0, 0);
    for (const hid_device_info *d = list; d; d = d->next) {
      HidInterfaceInfo info;
      // A missing path becomes an empty string, so each record still gets a valid path field.
      info.path = d->path ? d->path : "";
      info.vendor = d->vendor_id;
      info.product = d->product_id;
      found.push_back(info);
    }
    hid_free_enumeration(list);
    return found;
  }

  std::unique_ptr<HidPort> open(const std::string &path) override {
    if (!init())
      return nullptr;
    hid_device *dev = hid_open_path(path.c_str());
    if (!dev)
      return nullptr;
    return std::make_unique<HidapiPort>(dev);
  }

private:
  bool init() {
    if (!initialised_)
      initialised_ = hid_init() == 0;  // tried again at the next scan when it failed
    return initialised_;
  }

  bool initialised_ = false;
};

#else

// Built without hidapi: no HID interfaces.
class HidapiBus : public HidBus {
public:
  std::vector<HidInterfaceInfo> enumerate() override { return {}; }
  std::unique_ptr<HidPort> open(const std::string &) override { return nullptr; }
};

#endif

// Set only by hid_use_bus and not owned: a test must keep its bus alive while it is installed.
HidBus *installed_bus = nullptr;

}  // namespace

HidBus &hid_bus() {
  if (installed_bus)
    return *installed_bus;
  static HidapiBus system_bus;
  return system_bus;
}

void hid_use_bus(HidBus *bus) { installed_bus = bus; }
