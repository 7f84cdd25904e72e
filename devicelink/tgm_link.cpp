/*
 * Joins the telegram layer to a transport: a tgm_link holds the device, a receive buffer and a
 * send buffer. Receiving opens a device when none is open and drops the device after a transport
 * error, so the next receive scans again. ls_read_telegram chooses packet reads or byte reads by
 * the device's functions.
 */
#include "devicelink/tgm_link.h"

#include "devicelink/repeat_log.h"

#include <cstdlib>
#include <string>

namespace {

const tgm_link_ops link_ops = {tgm_send, tgm_send_raw};

int read_packets(ls_dev *dev, tgm_buffer *rx) {
  unsigned char packet[64];
  for (;;) {
    const int n = ls_read(dev, packet, sizeof packet);
    // A read of 0 bytes is silence; the parser's state decides between timeout and incomplete.
    if (n == 0)
      return tgm_end_of_input(rx);
    if (n < 0)
      return TGM_HW_ERROR;
    // The first answer ends the call; the rest of the packet is dropped.
    for (int i = 0; i < n; ++i)
      if (const int result = tgm_parse_byte(rx, packet[i]))
        return result;
  }
}

int read_bytes(ls_dev *dev, tgm_buffer *rx) {
  for (;;) {
    unsigned char byte;
    const int n = ls_read(dev, &byte, 1);
    if (n == 0)
      return tgm_end_of_input(rx);
    if (n < 0) {
      transport_repeated(repeat_stream::error, "ls_read error " + std::to_string(n) + "\n");
      return TGM_HW_ERROR;
    }
    if (const int result = tgm_parse_byte(rx, byte))
      return result;
  }
}

}  // namespace

tgm_link *tgm_link_new(int id_a, int id_b) {
  // calloc zeroes every field, so third_id and sends are 0 until a caller sets them; a later
  // reopen passes that 0 rather than -1.
  tgm_link *link = static_cast<tgm_link *>(calloc(1, sizeof(tgm_link)));
  if (!link)
    return nullptr;
  link->serdev = ls_open(id_a, id_b, -1);
  link->id_a = id_a;
  link->id_b = id_b;
  tgm_rx_init(&link->rx, TGM_START_HOST);
  tgm_tx_init(&link->tx, TGM_START_HOST);
  link->ops = &link_ops;
  return link;
}

void tgm_link_delete(tgm_link *link) {
  if (!link)
    return;
  ls_close(link->serdev);
  free(link);
}

int tgm_send(tgm_link *link) {
  if (!link->serdev)
    return -1;
  unsigned char *b = link->tx.bytes;
  // A length of 0 marks a telegram begun but not finished; a finished one keeps its length, so
  // sending again resends it unchanged.
  if (b[TGM_LEN] == 0)
    tgm_finish(&link->tx);
  ++link->sends;
  return ls_write(link->serdev, b + TGM_START, b[TGM_LEN] + 3);
}

bool tgm_send_raw(tgm_link *link, unsigned char byte) {
  return link->serdev && ls_write(link->serdev, &byte, 1) == 1;
}

int tgm_link_receive(tgm_link *link) {
  if (!link->serdev) {
    link->serdev = ls_open(link->id_a, link->id_b, link->third_id);
    if (!link->serdev)
      link->serdev = hid_open(0, 0);
    if (!link->serdev)
      return TGM_HW_ERROR;
  }
  const int result = ls_read_telegram(link->serdev, &link->rx);
  if (result == TGM_HW_ERROR) {
    ls_close(link->serdev);
    link->serdev = nullptr;
  }
  return result;
}

int tgm_link_drop_waiting(tgm_link *link, void (*dropped)(const tgm_buffer &telegram, void *arg), void *arg) {
  ls_dev *dev = link->serdev;
  if (!dev)
    return 0;
  // A read timeout of 0 makes each read return only what is already there; the old value is put
  // back after the loop.
  const uint32_t wait = dev->read_timeout_ms;
  dev->read_timeout_ms = 0;
  int count = 0;
  tgm_buffer stale;
  // Bounded: a line that never falls silent must not hold the request back for ever.
  for (int i = 0; i < 16; ++i) {
    // Noise, bad lengths and bad checksums do not end the loop, and echoes never end a read
    // because the parser answers them with 0.
    const int result = ls_read_telegram(dev, &stale);
    if (result > 0) {
      ++count;
      if (dropped) dropped(stale, arg);
    } else if (result == TGM_TIMEOUT || result == TGM_INCOMPLETE || result == TGM_HW_ERROR)
      break;
  }
  dev->read_timeout_ms = wait;
  return count;
}

int ls_read_telegram(ls_dev *dev, tgm_buffer *rx) {
  // Each call starts a fresh parser, so a telegram cut off by an earlier call is lost.
  tgm_rx_init(rx, TGM_START_HOST);
  return dev->functions->full_packet_read ? read_packets(dev, rx) : read_bytes(dev, rx);
}
