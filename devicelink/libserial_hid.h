#ifndef NORVANE_DEVICELINK_LIBSERIAL_HID_H
#define NORVANE_DEVICELINK_LIBSERIAL_HID_H

// Pieces of the HID transport (entry point hid_open in libserial_common.h) that need no device:
// the ids it accepts and the framing of its 64-byte reports (report id 0x3F, 63 data bytes).

#include <cstddef>
#include <cstdint>

enum {
  HID_REPORT_SIZE = 64,
  HID_REPORT_ID = 0x3F,
  HID_REPORT_DATA = HID_REPORT_SIZE - 1,
};

// The interfaces hid_open takes: vendor with product or alternative product.
struct hid_ids {
  uint16_t vendor;
  uint16_t product;
  uint16_t alternative;
};

// "vendor:product" in hexadecimal (an optional 0x each, blanks around); false for any other text.
bool hid_parse_usbid(const char *text, uint16_t *vendor, uint16_t *product);

// The ids for hid_open(vendor, product): both 0 take LS_USBID (the variable's value, may be null)
// when it parses, else 2047:080D or 2047:FFE4; otherwise exactly the pair given.
hid_ids hid_choose_ids(int vendor, int product, const char *ls_usbid);

bool hid_ids_accept(const hid_ids &ids, uint16_t vendor, uint16_t product);

// Builds the report carrying bytes[0..count) (count at most 63): report id, data, zeros.
void hid_build_report(uint8_t report[HID_REPORT_SIZE], const uint8_t *bytes, size_t count);

// A report read into buffer: one with the report id and full length gives its 63 data bytes,
// moved to the front; any other comes back whole, with a line on standard error. Returns the byte
// count to hand on.
long hid_unwrap_report(uint8_t *buffer, long count);

#endif
