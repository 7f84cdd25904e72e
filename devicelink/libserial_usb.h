#ifndef NORVANE_DEVICELINK_LIBSERIAL_USB_H
#define NORVANE_DEVICELINK_LIBSERIAL_USB_H

// The device record of a USB transport (FTDI, HID): a struct whose first member `base` is the
// common head, which holds the bus's port object (the record owns it) instead of a descriptor.

#include "devicelink/libserial_common.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// A zero-filled record set up for the table (ls_init), owning the port, with the given read
// time-out; null when memory ran out (the port is then closed).
template <class Record, class Port>
Record *ls_new_usb_record(const ls_functions *table, std::unique_ptr<Port> port, uint32_t read_timeout_ms) {
  // The link holds the record by its head, and the close slot gets the record back from it.
  static_assert(std::is_standard_layout<Record>::value && offsetof(Record, base) == 0,
                "the common head comes first");
  Record *record = new (std::nothrow) Record{};
  if (!record)
    return nullptr;
  ls_init(&record->base, table);
  record->base.handle = port.release();
  record->base.fd = -1;
  record->base.read_timeout_ms = read_timeout_ms;
  return record;
}

// The close slot of such a transport: the port, the dump file, the record.
template <class Record, class Port>
void ls_close_usb_record(ls_dev *dev) {
  delete static_cast<Port *>(dev->handle);
  ls_close_dump(dev);
  delete reinterpret_cast<Record *>(dev);
}

#endif
