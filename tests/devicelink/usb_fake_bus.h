#ifndef NORVANE_TESTS_DEVICELINK_USB_FAKE_BUS_H
#define NORVANE_TESTS_DEVICELINK_USB_FAKE_BUS_H

// Fake FTDI and HID buses: devices described by plain records, installed in place of libftdi1 and
// hidapi for the lifetime of the object. What the transports did to a device stays in its record
// after the transport has closed it. What the scans of a fake bus remembered goes with the bus.

#include "devicelink/usb_scan_log.h"
#include "platform/ftdi_bus.h"
#include "platform/hid_bus.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct FakeConverterRecord {
  uint32_t id = 0;           // vendor << 16 | product
  int id_status = 0;         // status of the id query
  int open_status = 0;       // status of opening
  std::string fail_call;     // a configuration call that fails ("latency", "purge", ...)
  int fail_status = -1;
  int opens = 0;
  bool open_now = false;
  std::vector<std::string> calls;  // configuration calls in order, with their arguments
  std::deque<std::vector<uint8_t>> reads;  // what successive reads return; empty: nothing arrived
  int read_status = 0;             // non-zero: every read fails with it
  std::vector<uint8_t> written;
};

class FakeConverter : public FtdiConverter {
public:
  explicit FakeConverter(FakeConverterRecord &r) : r_(r) { r_.open_now = true; }
  ~FakeConverter() override { r_.open_now = false; }

  unsigned handle_value() const override { return 0x1234; }
  int serial_number(std::string &serial) override {
    serial = "FTX1";
    return call("serial");
  }
  int set_baudrate(int baud) override { return call("baud " + std::to_string(baud)); }
  int set_data_characteristics(int bits, int stop, int parity) override {
    return call("data " + std::to_string(bits) + " " + std::to_string(stop) + " " + std::to_string(parity));
  }
  int set_flow_control_none() override { return call("flow none"); }
  int set_chars_off() override { return call("chars off"); }
  int set_latency_timer(unsigned ms) override { return call("latency " + std::to_string(ms)); }
  int set_timeouts(unsigned r, unsigned w) override {
    return call("timeouts " + std::to_string(r) + " " + std::to_string(w));
  }
  int purge(unsigned mask) override { return call("purge " + std::to_string(mask)); }
  int read(uint8_t *buffer, size_t capacity, size_t &received) override {
    received = 0;
    if (r_.read_status)
      return r_.read_status;
    if (r_.reads.empty())
      return 0;
    std::vector<uint8_t> &next = r_.reads.front();
    received = std::min(capacity, next.size());
    std::copy(next.begin(), next.begin() + static_cast<long>(received), buffer);
    next.erase(next.begin(), next.begin() + static_cast<long>(received));
    if (next.empty())
      r_.reads.pop_front();
    return 0;
  }
  int write(const uint8_t *bytes, size_t count, size_t &written) override {
    r_.written.insert(r_.written.end(), bytes, bytes + count);
    written = count;
    return 0;
  }
  int queue_status(size_t &rx) override {
    rx = r_.reads.empty() ? 0 : r_.reads.front().size();
    return 0;
  }

private:
  int call(const std::string &what) {
    r_.calls.push_back(what);
    return what.rfind(r_.fail_call, 0) == 0 && !r_.fail_call.empty() ? r_.fail_status : 0;
  }
  FakeConverterRecord &r_;
};

class FakeFtdiBus : public FtdiBus {
public:
  FakeFtdiBus() { ftdi_use_bus(this); }
  ~FakeFtdiBus() override {
    ftdi_use_bus(nullptr);
    usb_scan_forget();
  }

  std::vector<FakeConverterRecord> devices;
  int count_status = 0;

  int count(unsigned &n) override {
    n = count_status ? 0 : static_cast<unsigned>(devices.size());
    return count_status;
  }
  int device_id(unsigned index, uint32_t &id) override {
    id = devices.at(index).id;
    return devices.at(index).id_status;
  }
  int open(unsigned index, std::unique_ptr<FtdiConverter> &converter) override {
    FakeConverterRecord &r = devices.at(index);
    ++r.opens;
    if (r.open_status)
      return r.open_status;
    converter = std::make_unique<FakeConverter>(r);
    return 0;
  }
};

struct FakeHidRecord {
  HidInterfaceInfo info;
  bool opens = true;
  bool open_now = false;
  std::deque<std::vector<uint8_t>> reads;  // successive reports; an empty one: the read times out
  int read_error = 0;                      // non-zero: the next read fails with it
  std::vector<std::vector<uint8_t>> reports_written;
  int write_error = 0;                     // non-zero: writes fail with it
  long write_result = -1;                  // >= 0: writes claim this many bytes
};

class FakeHidPort : public HidPort {
public:
  explicit FakeHidPort(FakeHidRecord &r) : r_(r) { r_.open_now = true; }
  ~FakeHidPort() override { r_.open_now = false; }

  long read(uint8_t *buffer, size_t capacity, unsigned, int &error) override {
    if (r_.read_error) {
      error = r_.read_error;
      return -1;
    }
    if (r_.reads.empty())
      return 0;
    std::vector<uint8_t> report = r_.reads.front();
    r_.reads.pop_front();
    const size_t n = std::min(capacity, report.size());
    std::copy(report.begin(), report.begin() + static_cast<long>(n), buffer);
    return static_cast<long>(n);
  }
  long write(const uint8_t *report, size_t length, int &error) override {
    if (r_.write_error) {
      error = r_.write_error;
      return -1;
    }
    r_.reports_written.emplace_back(report, report + length);
    return r_.write_result >= 0 ? r_.write_result : static_cast<long>(length);
  }

private:
  FakeHidRecord &r_;
};

class FakeHidBus : public HidBus {
public:
  FakeHidBus() { hid_use_bus(this); }
  ~FakeHidBus() override {
    hid_use_bus(nullptr);
    usb_scan_forget();
  }

  std::vector<FakeHidRecord> devices;

  std::vector<HidInterfaceInfo> enumerate() override {
    std::vector<HidInterfaceInfo> list;
    for (const FakeHidRecord &d : devices)
      list.push_back(d.info);
    return list;
  }
  std::unique_ptr<HidPort> open(const std::string &path) override {
    for (FakeHidRecord &d : devices)
      if (d.info.path == path && d.opens)
        return std::make_unique<FakeHidPort>(d);
    return nullptr;
  }
};

#endif
