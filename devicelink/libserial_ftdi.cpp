// The FTDI transport: the wrench's USB serial converter through the platform's FTDI bus.
#include "devicelink/libserial_common.h"
#include "devicelink/libserial_usb.h"
#include "devicelink/usb_scan_log.h"

#include "platform/ftdi_bus.h"
#include "platform/mstime.h"

#include <utility>

namespace {

constexpr uint16_t ftdi_vendor = 0x0403;
constexpr uint16_t generic_product = 0x6001;  // the converter maker's factory id
constexpr int default_product_a = 0xE848;
constexpr int default_product_b = 0xE849;
// Stored in the record as the read wait, and passed to the converter with the write time-out in
// configure.
constexpr uint32_t read_timeout_ms = 20;
constexpr unsigned write_timeout_ms = 50;

// base must stay first: ftdi_of casts a pointer to it back to the whole record.
struct ftdi_dev {
  ls_dev base;          // handle: the FtdiConverter, owned
  uint32_t product_id;  // of the open converter
};

// Set by a scan that met 0403:6001, and it stays set across later scans until
// ftdi_forget_generic_device.
bool saw_generic_device = false;

ftdi_dev *ftdi_of(ls_dev *dev) { return reinterpret_cast<ftdi_dev *>(dev); }
FtdiConverter *converter_of(ls_dev *dev) { return static_cast<FtdiConverter *>(dev->handle); }

// A configuration call that failed is reported and fails the operation.
int checked(const char *name, int status) {
  if (status == FTDI_STATUS_OK)
    return 0;
  ls_report_error(name, status);
  return -1;
}

// Polls the converter until bytes arrive or read_timeout_ms has passed since the call began. A
// failed read is reported and gives -1; a non-positive capacity returns 0 without reading.
int ftdi_read(ls_dev *dev, unsigned char *buffer, int capacity) {
  if (capacity <= 0)
    return 0;
  const uint32_t start = ms_ticks();
  for (;;) {
    size_t received = 0;
    const int status = converter_of(dev)->read(buffer, static_cast<size_t>(capacity), received);
    if (status != FTDI_STATUS_OK) {
      ls_report_error("FT_Read", status);
      return -1;
    }
    if (received > 0)
      return static_cast<int>(received);
    // Tick differences stay right across the counter's wrap.
    if (ms_ticks() - start >= dev->read_timeout_ms)
      return 0;
  }
}

int ftdi_write(ls_dev *dev, const unsigned char *bytes, int count) {
  if (count <= 0)
    return 0;
  size_t written = 0;
  // Unlike the configuration calls, a failed write is not reported; a short write returns the
  // count the converter took.
  if (converter_of(dev)->write(bytes, static_cast<size_t>(count), written) != FTDI_STATUS_OK)
    return -1;
  return static_cast<int>(written);
}

int ftdi_set_baudrate_slot(ls_dev *dev, int baud) {
  return checked("set_baudrate", converter_of(dev)->set_baudrate(baud));
}

// Maps parity letters to converter codes; any letter not listed, 'N' included, gives 0.
int parity_code(char parity) {
  switch (parity) {
  case 'O': return 1;
  case 'E': return 2;
  case 'M': return 3;
  case 'S': return 4;
  default: return 0;
  }
}

// The baud rate goes first, and a failure there stops the call; stop bits 1 and 2 become codes 0
// and 2.
int ftdi_set_data_characteristics(ls_dev *dev, int baud, int data_bits, char parity, int stop_bits) {
  if (ftdi_set_baudrate_slot(dev, baud) != 0)
    return -1;
  return checked("set_data_characteristics",
                 converter_of(dev)->set_data_characteristics(data_bits, stop_bits * 2 - 2, parity_code(parity)));
}

// Only the receive buffer is purged.
int ftdi_purge(ls_dev *dev) { return checked("purge", converter_of(dev)->purge(FTDI_PURGE_RX)); }

int ftdi_set_timeout(ls_dev *dev, uint32_t ms) {
  // The write time-out stays at 50 ms whatever is asked.
  return checked("set_timeout", converter_of(dev)->set_timeouts(ms, write_timeout_ms));
}

bool ftdi_data_available(ls_dev *dev) {
  size_t waiting = 0;
  // False also when the queue query fails.
  return converter_of(dev)->queue_status(waiting) == FTDI_STATUS_OK && waiting > 0;
}

uint32_t ftdi_get_id(ls_dev *dev) { return ftdi_of(dev)->product_id; }

const char *ftdi_get_active_serno(ls_dev *dev) {
  // Overwritten by the next call, so a caller keeps the text only until then; it is empty after a
  // failed query.
  static std::string serial;  // one buffer for the process, as callers expect
  if (checked("get_active_serno", converter_of(dev)->serial_number(serial)) != 0)
    serial.clear();
  return serial.c_str();
}

constexpr ls_functions ftdi_functions = [] {
  ls_functions f{};
  f.read = ftdi_read;
  f.write = ftdi_write;
  f.set_baudrate = ftdi_set_baudrate_slot;
  f.set_data_characteristics = ftdi_set_data_characteristics;
  f.purge = ftdi_purge;
  f.close = ls_close_usb_record<ftdi_dev, FtdiConverter>;
  f.set_read_timeout = ls_keep_read_timeout;
  f.set_timeout = ftdi_set_timeout;
  f.data_available = ftdi_data_available;
  f.get_id = ftdi_get_id;
  f.get_active_serno = ftdi_get_active_serno;
  return f;
}();

// 57600 8N1, no flow control, no special characters, 1 ms latency, 20/50 ms time-outs, both
// buffers purged. The first call that fails is reported; the converter is then not used.
bool configure(FtdiConverter &c, usb_scan_log *log) {
  int status;
  const char *failed = nullptr;
  // Each step runs only after the one before succeeded. Here 8, 0, 0 means eight data bits, one
  // stop bit (1 * 2 - 2) and no parity, by the codes above.
  if ((status = c.set_baudrate(57600)) != 0)
    failed = "FT_SetBaudRate";
  else if ((status = c.set_data_characteristics(8, 0, 0)) != 0)
    failed = "FT_SetDataCharacteristics";
  else if ((status = c.set_flow_control_none()) != 0)
    failed = "FT_SetFlowControl";
  else if ((status = c.set_chars_off()) != 0)
    failed = "FT_SetChars";
  else if ((status = c.set_latency_timer(1)) != 0)
    failed = "FT_SetLatencyTimer";
  else if ((status = c.set_timeouts(read_timeout_ms, write_timeout_ms)) != 0)
    failed = "FT_SetTimeouts";
  else if ((status = c.purge(FTDI_PURGE_RX | FTDI_PURGE_TX)) != 0)
    failed = "FT_Purge";
  if (failed)
    usb_scan_error(log, failed, status);
  return !failed;
}

bool accepted(uint16_t product, int a, int b, int c) { return product == b || product == a || product == c; }

// The first accepted converter, opened; null when there is none.
std::unique_ptr<FtdiConverter> scan(FtdiBus &bus, int a, int b, int c, uint16_t &product_found,
                                    usb_scan_log *log) {
  unsigned devices = 0;
  // A failed count is logged and ends the scan; an empty bus returns null without a message.
  if (const int status = bus.count(devices)) {
    usb_scan_error(log, "Fehler bei ListDevices", status);
    return nullptr;
  }
  if (devices == 0)
    return nullptr;
  for (unsigned index = 0; index < devices; ++index) {
    // The ids come from the descriptor: a foreign converter is never opened.
    uint32_t id = 0;
    if (const int status = bus.device_id(index, id)) {
      usb_scan_print(log, repeat_stream::error, "FT_GetDeviceInfo %ld\n", static_cast<long>(status));
      continue;
    }
    // The id holds the vendor in its high half: 0x0403E848 is vendor 0x0403, product 0xE848.
    const uint16_t vendor = static_cast<uint16_t>(id >> 16);
    const uint16_t product = static_cast<uint16_t>(id & 0xFFFF);
    if (vendor != ftdi_vendor || !accepted(product, a, b, c)) {
      // A generic converter is noted even though it is never opened.
      if (vendor == ftdi_vendor && product == generic_product)
        saw_generic_device = true;
      usb_scan_print(log, repeat_stream::error, "VID %hx PID %hx vs %hx %hx\n", vendor, product,
                     static_cast<unsigned short>(a), static_cast<unsigned short>(b));
      continue;
    }
    std::unique_ptr<FtdiConverter> converter;
    const int status = bus.open(index, converter);
    // A busy converter is skipped and the next index is tried.
    if (status == FTDI_STATUS_BUSY) {
      usb_scan_print(log, repeat_stream::error, "ftdi port %u busy\n", index);
      continue;
    }
    if (status != FTDI_STATUS_OK || !converter) {
      usb_scan_print(log, repeat_stream::error, "FT_Open %d failed %d\n", static_cast<int>(index), status);
      continue;
    }
    usb_scan_print(log, repeat_stream::error, "device found %d VID %hx PID %hx %x\n", static_cast<int>(index), vendor,
                   product, converter->handle_value());
    // product_found is written only for the converter returned.
    product_found = product;
    return converter;
  }
  // Reached when every listed device was skipped.
  usb_scan_error(log, "Kein Device mit korrekter Pid", 0);
  return nullptr;
}

ls_dev *open_device(int a, int b, int c, usb_scan_log *log) {
  // Defaults apply only when both a and b are 0; c is kept as given.
  if (a == 0 && b == 0) {
    a = default_product_a;
    b = default_product_b;
  }
  uint16_t product = 0;
  std::unique_ptr<FtdiConverter> converter = scan(ftdi_bus(), a, b, c, product, log);
  // On a failed configuration the converter goes out of scope here and is destroyed.
  if (!converter || !configure(*converter, log))
    return nullptr;
  // The record takes over the converter; null when no record could be made.
  ftdi_dev *dev = ls_new_usb_record<ftdi_dev>(&ftdi_functions, std::move(converter), read_timeout_ms);
  if (!dev)
    return nullptr;
  dev->product_id = product;
  return &dev->base;
}

}  // namespace

ls_dev *ftdi_open(int id_a, int id_b, int id_c) {
  usb_scan_log *log = usb_scan_log_ftdi();
  // Every scan is bracketed by begin and end; end learns whether a device was opened.
  usb_scan_begin(log);
  ls_dev *dev = open_device(id_a, id_b, id_c, log);
  usb_scan_end(log, dev != nullptr);
  return dev;
}

bool ftdi_saw_generic_device() { return saw_generic_device; }

void ftdi_forget_generic_device() { saw_generic_device = false; }
