/*
 * Gives the device link its FTDI bus: a census of the USB devices with the FTDI vendor id, their
 * ids, and the opening of one as a converter that owns its libftdi context. count must come before
 * device_id and open, since their indexes refer to the census it just built, and each count drops
 * the previous census. ftdi_bus returns a bus installed with ftdi_use_bus, or else a process-wide
 * bus. Without the libftdi1 and libusb headers, that bus finds no devices.
 */
#include "platform/ftdi_bus.h"

#include <climits>
#include <vector>

#if __has_include(<ftdi.h>) && __has_include(<libusb.h>)
#define NORVANE_HAVE_LIBFTDI 1
#include <ftdi.h>
#include <libusb.h>
#endif

namespace {

#ifdef NORVANE_HAVE_LIBFTDI

constexpr uint16_t ftdi_vendor = 0x0403;
// ftdi_usb_open_dev's code for "unable to claim usb device": another program has it.
constexpr int libftdi_claim_failed = -5;

// Owns its context from the opening on: the destructor closes the USB device and frees the
// context. Copying is deleted so that no two objects free the same context.
class LibftdiConverter : public FtdiConverter {
public:
  LibftdiConverter(ftdi_context *ctx, unsigned handle) : ctx_(ctx), handle_(handle) {}
  ~LibftdiConverter() override {
    ftdi_usb_close(ctx_);
    ftdi_free(ctx_);
  }
  LibftdiConverter(const LibftdiConverter &) = delete;
  LibftdiConverter &operator=(const LibftdiConverter &) = delete;

  unsigned handle_value() const override { return handle_; }

  // A string index of 0 means the device has no serial: the serial is left empty and 0 is
  // returned. The library's positive result is the text's length.
  int serial_number(std::string &serial) override {
    libusb_device_descriptor desc;
    int rc = libusb_get_device_descriptor(libusb_get_device(ctx_->usb_dev), &desc);
    if (rc != 0)
      return rc;
    serial.clear();
    if (desc.iSerialNumber == 0)
      return 0;
    unsigned char text[128];
    rc = libusb_get_string_descriptor_ascii(ctx_->usb_dev, desc.iSerialNumber, text, sizeof text);
    if (rc < 0)
      return rc;
    serial.assign(reinterpret_cast<const char *>(text), static_cast<size_t>(rc));
    return 0;
  }

  int set_baudrate(int baud) override { return ftdi_set_baudrate(ctx_, baud); }

  int set_data_characteristics(int data_bits, int stop_code, int parity_code) override {
    // libftdi1 codes bits, stop bits and parity the same way as the interface does.
    return ftdi_set_line_property(ctx_, static_cast<ftdi_bits_type>(data_bits),
                                  static_cast<ftdi_stopbits_type>(stop_code),
                                  static_cast<ftdi_parity_type>(parity_code));
  }

  int set_flow_control_none() override { return ftdi_setflowctrl(ctx_, SIO_DISABLE_FLOW_CTRL); }

  // When setting the event character fails, that code is returned and the error character is not
  // tried.
  int set_chars_off() override {
    int rc = ftdi_set_event_char(ctx_, 0, 0);
    return rc != 0 ? rc : ftdi_set_error_char(ctx_, 0, 0);
  }

  int set_latency_timer(unsigned ms) override {
    // The timer is one byte, so 300 ms becomes 255.
    return ftdi_set_latency_timer(ctx_, static_cast<unsigned char>(ms > 255 ? 255 : ms));
  }

  // Only the context's fields change, so nothing can fail; the clamp keeps values above INT_MAX
  // from overflowing int.
  int set_timeouts(unsigned read_ms, unsigned write_ms) override {
    ctx_->usb_read_timeout = static_cast<int>(read_ms > INT_MAX ? INT_MAX : read_ms);
    ctx_->usb_write_timeout = static_cast<int>(write_ms > INT_MAX ? INT_MAX : write_ms);
    return 0;
  }

  int purge(unsigned mask) override {
    // Bits other than the two purges are ignored; a mask with neither of them flushes nothing and
    // returns 0.
    mask &= FTDI_PURGE_RX | FTDI_PURGE_TX;
    if (mask == (FTDI_PURGE_RX | FTDI_PURGE_TX))
      return ftdi_tcioflush(ctx_);
    if (mask == FTDI_PURGE_RX)
      return ftdi_tciflush(ctx_);
    if (mask == FTDI_PURGE_TX)
      return ftdi_tcoflush(ctx_);
    return 0;
  }

  int read(uint8_t *buffer, size_t capacity, size_t &received) override {
    received = 0;
    // received stays 0 on failure; larger capacities are read up to INT_MAX bytes.
    int rc = ftdi_read_data(ctx_, buffer, static_cast<int>(capacity > INT_MAX ? INT_MAX : capacity));
    if (rc < 0)
      return rc;
    received = static_cast<size_t>(rc);
    return 0;
  }

  int write(const uint8_t *bytes, size_t count, size_t &written) override {
    written = 0;
    int rc = ftdi_write_data(ctx_, bytes, static_cast<int>(count > INT_MAX ? INT_MAX : count));
    if (rc < 0)
      return rc;
    written = static_cast<size_t>(rc);
    return 0;
  }

  int queue_status(size_t &rx_bytes) override {
    // libftdi1 cannot ask the chip; what it already fetched and still holds is what waits.
    rx_bytes = ctx_->readbuffer_remaining;
    return 0;
  }

private:
  ftdi_context *ctx_;
  unsigned handle_;
};

// The census lists the USB devices with the FTDI vendor id; everything else on the bus is no
// converter of ours and is left alone.
// The library context stays until the process ends: the link keeps its converter open to the end.
class LibftdiBus : public FtdiBus {
public:
  ~LibftdiBus() override { release_census(); }

  int count(unsigned &devices) override {
    devices = 0;
    // The old census is released first, so indexes from an earlier count are no longer valid after
    // this call.
    release_census();
    if (!usb_) {
      int rc = libusb_init(&usb_);
      if (rc != 0) {
        usb_ = nullptr;  // tried again at the next census
        return rc;
      }
    }
    libusb_device **list = nullptr;
    ssize_t n = libusb_get_device_list(usb_, &list);
    if (n < 0)
      return static_cast<int>(n);
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor desc;
      // The extra reference keeps each FTDI device alive after libusb_free_device_list drops the
      // list's references; release_census drops it again.
      if (libusb_get_device_descriptor(list[i], &desc) == 0 && desc.idVendor == ftdi_vendor)
        census_.push_back(libusb_ref_device(list[i]));
    }
    libusb_free_device_list(list, 1);
    devices = static_cast<unsigned>(census_.size());
    return 0;
  }

  int device_id(unsigned index, uint32_t &id) override {
    if (index >= census_.size())
      return LIBUSB_ERROR_NO_DEVICE;
    libusb_device_descriptor desc;
    int rc = libusb_get_device_descriptor(census_[index], &desc);
    if (rc != 0)
      return rc;
    // Vendor 0x0403 and product 0x6001 give 0x04036001.
    id = (uint32_t(desc.idVendor) << 16) | desc.idProduct;
    return 0;
  }

  int open(unsigned index, std::unique_ptr<FtdiConverter> &converter) override {
    if (index >= census_.size())
      return LIBUSB_ERROR_NO_DEVICE;
    ftdi_context *ctx = ftdi_new();
    if (!ctx)
      return LIBUSB_ERROR_NO_MEM;
    int rc = ftdi_usb_open_dev(ctx, census_[index]);
    if (rc != 0) {
      // The context is freed here because no converter takes it; a claim failure becomes
      // FTDI_STATUS_BUSY, and other codes pass through.
      ftdi_free(ctx);
      return rc == libftdi_claim_failed ? FTDI_STATUS_BUSY : rc;
    }
    libusb_device *dev = census_[index];
    // Bus 1 and address 5 give handle 0x105.
    unsigned handle = (unsigned(libusb_get_bus_number(dev)) << 8) | libusb_get_device_address(dev);
    converter = std::make_unique<LibftdiConverter>(ctx, handle);
    return 0;
  }

private:
  void release_census() {
    for (libusb_device *dev : census_)
      libusb_unref_device(dev);
    census_.clear();
  }

  libusb_context *usb_ = nullptr;
  std::vector<libusb_device *> census_;
};

#else

// Built without libftdi1: a bus without converters.
class LibftdiBus : public FtdiBus {
public:
  int count(unsigned &devices) override {
    devices = 0;
    return 0;
  }
  int device_id(unsigned, uint32_t &) override { return -1; }
  int open(unsigned, std::unique_ptr<FtdiConverter> &) override { return -1; }
};

#endif

FtdiBus *installed_bus = nullptr;

}  // namespace

FtdiBus &ftdi_bus() {
  // An installed bus wins; the system bus is built on the first call without one.
  if (installed_bus)
    return *installed_bus;
  static LibftdiBus system_bus;
  return system_bus;
}

// A null bus brings the system bus back.
void ftdi_use_bus(FtdiBus *bus) { installed_bus = bus; }
