#ifndef NORVANE_DEVICELINK_LIBSERIAL_COMMON_H
#define NORVANE_DEVICELINK_LIBSERIAL_COMMON_H

// The byte transports to the wrench behind one table of operations, and the
// two calls every byte passes through (ls_read/ls_write), which record the
// traffic in "ls_dump.sd" when LS_DUMP is set.
//
// Plain records and integer results: a transport allocates its own record
// (zero-filled, ls_dev as its first member; the USB transports through
// ls_new_usb_record), calls ls_init on it once a device is found, and frees it
// in its close operation.

#include <cstdint>
#include <cstdio>

struct ls_dev;

// Operations of one transport, in slot order 0..10, then the packet flag. A transport fills the
// slots it has by name (a constexpr lambda that assigns them) and leaves the others empty; the
// dispatcher below answers for an empty slot, so no transport writes a stub. Read, write and close
// are always there. Configuration slots return 0 on success and a negative value on failure;
// transport code reports failures (ls_report_error) and never ends the process.
struct ls_functions {
  // 0: bytes read, 0 when nothing arrived within the read time-out, negative on a transport error
  int (*read)(ls_dev *dev, unsigned char *buffer, int capacity);
  // 1: bytes written, negative on error
  int (*write)(ls_dev *dev, const unsigned char *bytes, int count);
  // 2
  int (*set_baudrate)(ls_dev *dev, int baud);
  // 3: parity letter 'N' 'O' 'E' 'M' 'S', stop bits 1 or 2
  int (*set_data_characteristics)(ls_dev *dev, int baud, int data_bits, char parity, int stop_bits);
  // 4
  int (*purge)(ls_dev *dev);
  // 5: closes the OS handle(s), closes the dump file (ls_close_dump), frees the record
  void (*close)(ls_dev *dev);
  // 6: how long one read may wait for its first byte (packet)
  int (*set_read_timeout)(ls_dev *dev, uint32_t ms);
  // 7
  int (*set_timeout)(ls_dev *dev, uint32_t ms);
  // 8
  bool (*data_available)(ls_dev *dev);
  // 9
  uint32_t (*get_id)(ls_dev *dev);
  // 10: text owned by the transport
  const char *(*get_active_serno)(ls_dev *dev);
  // 1 when a read delivers a whole packet (HID), 0 for byte streams
  unsigned char full_packet_read;
};

// What a configuration call through the dispatcher returns for a slot the transport leaves empty:
// not a failure (that is negative), but nothing was done.
constexpr int LS_NOT_SUPPORTED = 1;

// Common head of every transport's device record.
struct ls_dev {
  const ls_functions *functions;
  FILE *dump;               // open traffic dump, null when dumping is off
  uint32_t read_timeout_ms; // used by transports that time their reads themselves
  int fd;                   // file descriptor of a port transport
  void *handle;             // library handle of a USB transport
};

// Chooses the transport by LS_IMPL: unset, "ftdi" or any other text -> FTDI with
// the product ids; "serial" (any case) -> COM from port 0; "usb" (any case) -> HID
// with its default ids. Null when the chosen transport finds no device; no fallback here.
ls_dev *ls_open(int id_a, int id_b, int id_c);

enum ls_impl_kind { LS_IMPL_FTDI, LS_IMPL_COM, LS_IMPL_HID };
// The LS_IMPL choice for a value of the variable (null = unset).
ls_impl_kind ls_impl_choice(const char *value);

// Stores the table (which must have read, write and close); opens "ls_dump.sd" in the working
// directory, truncating it, when LS_DUMP is set (an unopenable file silently means no dump, and so
// does anything at that name that is no regular file).
void ls_init(ls_dev *dev, const ls_functions *table);

// The dispatcher: every call on a device goes through these. For an empty slot a configuration call
// returns LS_NOT_SUPPORTED; a transport that cannot tell says data may be waiting (a read finds out),
// and names its device by id 72 and serial number "HID".
int ls_read(ls_dev *dev, unsigned char *buffer, int capacity);
int ls_write(ls_dev *dev, const unsigned char *bytes, int count);
void ls_close(ls_dev *dev);
int ls_set_baudrate(ls_dev *dev, int baud);
int ls_set_data_characteristics(ls_dev *dev, int baud, int data_bits, char parity, int stop_bits);
int ls_purge(ls_dev *dev);
int ls_set_read_timeout(ls_dev *dev, uint32_t ms);
int ls_set_timeout(ls_dev *dev, uint32_t ms);
bool ls_data_available(ls_dev *dev);
uint32_t ls_get_id(ls_dev *dev);
const char *ls_get_active_serno(ls_dev *dev);

// The set_read_timeout slot of every transport: each read loop waits on the device's own field.
int ls_keep_read_timeout(ls_dev *dev, uint32_t ms);
void ls_close_dump(ls_dev *dev);

// Prints "<name> failed <code>" on standard error.
void ls_report_error(const char *name, long code);
// Prints "<name> failed: <the system's text for the errno value>" on standard error.
void ls_report_reason(const char *name, int error);

// Transport entry points; each returns an opened and configured device or null.
// COM port n is the path in LS_COM<n> when set, else /dev/ttyS<n>; ports first..7 are tried.
// A port that does not open is printed when it first fails, not at every scan; when its result
// changes, how often the failure came is printed (repeat_log.h). A successful open is always printed.
ls_dev *com_open(int first);
// Forgets each port's last open result: the next scan prints every failure again.
void com_forget_open_results();
// FTDI converter with vendor 0x0403 and product id_a, id_b or id_c (both 0 -> 0xE848, 0xE849).
ls_dev *ftdi_open(int id_a, int id_b, int id_c);
// True once a scan met a converter with the maker's factory ids 0403:6001.
bool ftdi_saw_generic_device();
// As if no scan had met one (usb_scan_forget).
void ftdi_forget_generic_device();
// HID device; vendor and product 0 -> LS_USBID or the default ids. C++ linkage: an
// overload beside hidapi's three-argument hid_open.
ls_dev *hid_open(int vendor, int product);

#endif
