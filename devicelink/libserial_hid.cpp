// The HID transport: the wrench as a USB HID device exchanging 64-byte reports, through the
// platform's HID bus.
#include "devicelink/libserial_hid.h"

#include "devicelink/libserial_common.h"
#include "devicelink/libserial_usb.h"
#include "devicelink/repeat_log.h"
#include "devicelink/usb_scan_log.h"

#include "platform/hid_bus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Used when hid_open gets vendor and product both 0 and LS_USBID does not parse: one vendor with
// two accepted products.
constexpr hid_ids default_ids = {0x2047, 0x080D, 0xFFE4};
constexpr uint32_t read_timeout_ms = 20;

// The record that ls_new_usb_record allocates. base must stay the first member, because hid_of
// casts the head pointer straight back to this struct.
struct hid_dev {
  ls_dev base;           // handle: the HidPort, owned
  int last_write_error;  // 0 when the last write went out
};

hid_dev *hid_of(ls_dev *dev) { return reinterpret_cast<hid_dev *>(dev); }
HidPort *port_of(ls_dev *dev) { return static_cast<HidPort *>(dev->handle); }

void skip_blanks(const char *&p) {
  while (*p == ' ' || *p == '\t')
    ++p;
}

// Reads hex digits after an optional 0x and advances p past them. It returns false when no digit
// was read or the value passes 0xFFFF: "10000" fails at its fifth digit. A bare "0x" skips no
// prefix, reads the 0 and stops at the x.
bool parse_hex16(const char *&p, uint16_t *value) {
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && isxdigit(static_cast<unsigned char>(p[2])))
    p += 2;
  unsigned long v = 0;
  const char *start = p;
  for (; isxdigit(static_cast<unsigned char>(*p)); ++p) {
    const char c = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    v = v * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : c - 'a' + 10);
    if (v > 0xFFFF)
      return false;
  }
  *value = static_cast<uint16_t>(v);
  return p != start;
}

// Reads one report into a local buffer and strips the report id through hid_unwrap_report. It then
// copies at most capacity of the resulting bytes, and a negative capacity copies none. It returns
// -1 on a port error.
int hid_read(ls_dev *dev, unsigned char *buffer, int capacity) {
  uint8_t report[HID_REPORT_SIZE];
  int error = 0;
  long got = port_of(dev)->read(report, sizeof report, dev->read_timeout_ms, error);
  if (got < 0) {
    transport_repeated(repeat_stream::error, "ReadFile error " + std::to_string(error) + "\n");
    return -1;
  }
  if (got == 0)
    return hid_of(dev)->last_write_error != 0 ? -1 : 0;  // a failed write makes the link reopen
  got = hid_unwrap_report(report, got);
  const long n = std::min(got, static_cast<long>(std::max(capacity, 0)));
  memcpy(buffer, report, static_cast<size_t>(n));
  return static_cast<int>(n);
}

// Splits count bytes into 64-byte reports of at most 63 data bytes each, so 100 bytes go out as 63
// then 37 and the call returns 100. It stops at the first report that fails or is written short,
// and returns -1 even when earlier reports went out.
int hid_write(ls_dev *dev, const unsigned char *bytes, int count) {
  int sent = 0;
  while (sent < count) {
    const size_t piece = std::min(static_cast<size_t>(count - sent), static_cast<size_t>(HID_REPORT_DATA));
    uint8_t report[HID_REPORT_SIZE];
    hid_build_report(report, bytes + sent, piece);
    int error = 0;
    const long written = port_of(dev)->write(report, sizeof report, error);
    if (written < 0) {
      hid_of(dev)->last_write_error = error;
      transport_repeated(repeat_stream::error, "HID write error " + std::to_string(error) + "\n");
      return -1;
    }
    if (written != HID_REPORT_SIZE) {
      transport_repeated(repeat_stream::error, "written bytes", "written " + std::to_string(written) + " bytes\n");
      return -1;
    }
    // Only a full report clears the error, so after a short write hid_read still sees the previous
    // value.
    hid_of(dev)->last_write_error = 0;
    sent += static_cast<int>(piece);
  }
  return sent;
}

constexpr ls_functions hid_functions = [] {
  ls_functions f{};
  f.read = hid_read;
  f.write = hid_write;
  f.close = ls_close_usb_record<hid_dev, HidPort>;
  f.set_read_timeout = ls_keep_read_timeout;
  f.full_packet_read = 1;
  return f;
}();

// Each interface listed is traced on standard output; the first accepted one that opens is used.
ls_dev *open_device(int vendor, int product, usb_scan_log *log) {
  // LS_USBID is read from the environment on every open and matters only when vendor and product
  // are both 0.
  const hid_ids ids = hid_choose_ids(vendor, product, getenv("LS_USBID"));
  HidBus &bus = hid_bus();
  const std::vector<HidInterfaceInfo> interfaces = bus.enumerate();
  for (size_t index = 0; index < interfaces.size(); ++index) {
    const HidInterfaceInfo &info = interfaces[index];
    usb_scan_print(log, repeat_stream::output, "SDEDI %ld %d\n", 1L, static_cast<int>(index));
    usb_scan_print(log, repeat_stream::output, "SDGDID %ld %s\n", 1L, info.path.c_str());
    usb_scan_print(log, repeat_stream::output, "HD_GA %ld %x:%x\n", 1L, info.vendor, info.product);
    if (!hid_ids_accept(ids, info.vendor, info.product))
      continue;
    std::unique_ptr<HidPort> port = bus.open(info.path);
    if (!port) {
      // On Linux this is nearly always a missing access right (the udev rule).
      usb_scan_print(log, repeat_stream::error, "USB: cannot open %s\n", info.path.c_str());
      continue;
    }
    // If allocation fails, this returns null at once, without trying the remaining interfaces or
    // printing the no-device line.
    hid_dev *dev = ls_new_usb_record<hid_dev>(&hid_functions, std::move(port), read_timeout_ms);
    return dev ? &dev->base : nullptr;
  }
  usb_scan_print(log, repeat_stream::error, "USB: no device found\n");
  return nullptr;
}

}  // namespace

// Parses into locals and writes vendor and product only on success, so callers may pass fields
// that hold defaults. " 0x1234:ABCD " gives 0x1234 and 0xABCD, while "1234:" leaves both
// untouched.
bool hid_parse_usbid(const char *text, uint16_t *vendor, uint16_t *product) {
  if (!text)
    return false;
  const char *p = text;
  skip_blanks(p);
  uint16_t v, d;
  if (!parse_hex16(p, &v) || *p++ != ':' || !parse_hex16(p, &d))
    return false;
  skip_blanks(p);
  if (*p != '\0')
    return false;
  *vendor = v;
  *product = d;
  return true;
}

// An explicit pair sets alternative equal to product, so exactly one product is accepted. A parsed
// LS_USBID narrows the choice to one product the same way.
hid_ids hid_choose_ids(int vendor, int product, const char *ls_usbid) {
  if (vendor != 0 || product != 0) {
    const uint16_t p = static_cast<uint16_t>(product);
    return {static_cast<uint16_t>(vendor), p, p};
  }
  hid_ids ids = default_ids;
  if (hid_parse_usbid(ls_usbid, &ids.vendor, &ids.product))
    ids.alternative = ids.product;
  return ids;
}

bool hid_ids_accept(const hid_ids &ids, uint16_t vendor, uint16_t product) {
  return vendor == ids.vendor && (product == ids.product || product == ids.alternative);
}

// With count 0, bytes is never read and the report is the id followed by 63 zeros.
void hid_build_report(uint8_t report[HID_REPORT_SIZE], const uint8_t *bytes, size_t count) {
  count = std::min(count, static_cast<size_t>(HID_REPORT_DATA));
  memset(report, 0, HID_REPORT_SIZE);
  report[0] = HID_REPORT_ID;
  if (count > 0)
    memcpy(report + 1, bytes, count);
}

// Only a full 64-byte read that starts with the report id is unwrapped in place. Other reads pass
// on unchanged with their count, and an empty one produces no trace line.
long hid_unwrap_report(uint8_t *buffer, long count) {
  if (count == HID_REPORT_SIZE && buffer[0] == HID_REPORT_ID) {
    memmove(buffer, buffer + 1, HID_REPORT_DATA);
    return HID_REPORT_DATA;
  }
  if (count > 0) {
    char id[48], line[64];
    snprintf(id, sizeof id, "received packet with report id %x", buffer[0]);
    snprintf(line, sizeof line, "%s len %ld\n", id, count);
    transport_repeated(repeat_stream::error, id, line);
  }
  return count;
}

ls_dev *hid_open(int vendor, int product) {
  usb_scan_log *log = usb_scan_log_hid();
  usb_scan_begin(log);
  ls_dev *dev = open_device(vendor, product, log);
  usb_scan_end(log, dev != nullptr);
  return dev;
}
