#ifndef NORVANE_DEVICELINK_TGM_LINK_H
#define NORVANE_DEVICELINK_TGM_LINK_H

// The link to the wrench: the open transport, one receive and one send buffer.
// A transport error closes the device; the next receive scans again.

#include "devicelink/libserial_common.h"
#include "devicelink/telegram.h"

struct tgm_link;

struct tgm_link_ops {
  int (*send)(tgm_link *link);                      // the finished telegram of tx
  bool (*send_raw)(tgm_link *link, unsigned char byte);
};

struct tgm_link {
  const tgm_link_ops *ops;
  ls_dev *serdev;  // null while no device is open
  tgm_buffer rx;
  tgm_buffer tx;
  int id_a;
  int id_b;
  int32_t third_id;  // passed to ls_open on every reopening
  unsigned sends;    // telegrams written: a wait of the link runs from the last of them
};

// Tries a first opening (ls_open(id_a, id_b, -1)); the device may stay null.
tgm_link *tgm_link_new(int id_a, int id_b);
// Closes the device and frees the link (the program keeps its link for good).
void tgm_link_delete(tgm_link *link);

// Finishes tx when its length is still 0, writes it: ls_write's result, -1 without a device.
int tgm_send(tgm_link *link);
// True when the byte was written.
bool tgm_send_raw(tgm_link *link, unsigned char byte);

// Opens a device when none is open (ls_open, then HID with its default ids),
// then reads one telegram into rx. TGM_HW_ERROR closes and forgets the device.
int tgm_link_receive(tgm_link *link);

// Takes what the device has already received, without waiting, and drops it: called before a new
// request goes out, since nothing that came before it can be its answer. Returns the whole
// telegrams dropped (echoes of our own not counted), each shown to `dropped` first when given; a
// transport error is left to the next receive.
int tgm_link_drop_waiting(tgm_link *link, void (*dropped)(const tgm_buffer &telegram, void *arg) = nullptr,
                          void *arg = nullptr);

// Reads one telegram with a fresh parser: packets of up to 64 bytes on a
// packet device, single bytes otherwise. A result code of the telegram layer.
int ls_read_telegram(ls_dev *dev, tgm_buffer *rx);

#endif
