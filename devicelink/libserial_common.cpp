/*
 * Routes every device call through the transport's operation table, answers for empty slots, and
 * picks the transport from LS_IMPL at open. When LS_DUMP opened a dump file, ls_read and ls_write
 * add one record per call: 'S' with the bytes read, 'T' for a read that timed out, and 'O' with
 * the bytes asked to go out. Failed reads leave no record.
 */
#include "devicelink/libserial_common.h"

#include "Misc/Check.h"
#include "Misc/created_file.h"
#include "devicelink/repeat_log.h"
#include "platform/mstime.h"
#include "records/le_bytes.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

const char dump_file_name[] = "ls_dump.sd";

// One record: 20-byte little-endian header, then the data; flushed at once so
// that a crash or an unplugged cable leaves a readable file.
void dump_record(FILE *file, char kind, const unsigned char *data, int length, uint32_t start_ms) {
  // Taken after the transport call returned, so the record spans the whole call.
  const uint32_t end_ms = ms_ticks();
  const uint16_t before = static_cast<uint16_t>(length - 1);
  unsigned char header[20];
  header[0] = static_cast<unsigned char>(kind);
  put_u16(header + 1, static_cast<uint16_t>(length));
  // XOR of the two bytes of length - 1; for length 0 that is 0xFFFF, so 0xFF ^ 0xFF gives 0.
  header[3] = static_cast<unsigned char>((before & 0xFF) ^ (before >> 8));
  // Times are split into seconds and microseconds: start_ms 12345 gives 12 and 345000.
  put_u32(header + 4, start_ms / 1000);
  put_u32(header + 8, (start_ms % 1000) * 1000);
  put_u32(header + 12, end_ms / 1000);
  put_u32(header + 16, (end_ms % 1000) * 1000);
  fwrite(header, 1, sizeof header, file);
  if (length > 0)
    fwrite(data, 1, static_cast<size_t>(length), file);
  fflush(file);
}

}  // namespace

// The match ignores case; null and any other text fall to FTDI.
ls_impl_kind ls_impl_choice(const char *value) {
  if (value && strcasecmp(value, "serial") == 0)
    return LS_IMPL_COM;
  if (value && strcasecmp(value, "usb") == 0)
    return LS_IMPL_HID;
  return LS_IMPL_FTDI;
}

// Only the FTDI transport uses the three ids.
ls_dev *ls_open(int id_a, int id_b, int id_c) {
  switch (ls_impl_choice(getenv("LS_IMPL"))) {
  case LS_IMPL_COM:
    return com_open(0);
  case LS_IMPL_HID:
    return hid_open(0, 0);
  case LS_IMPL_FTDI:
    break;
  }
  return ftdi_open(id_a, id_b, id_c);
}

void ls_init(ls_dev *dev, const ls_functions *table) {
  ADN_CHECK(table->read && table->write && table->close);
  dev->functions = table;
  // Only a regular file: a FIFO at the name would hold the port's opening until someone read it.
  int error = 0;
  // The open error is discarded: a failure leaves dump null and the traffic unrecorded.
  dev->dump = getenv("LS_DUMP") ? open_regular_stream(dump_file_name, error) : nullptr;
}

int ls_read(ls_dev *dev, unsigned char *buffer, int capacity) {
  ADN_CHECK(dev && dev->functions);
  // The clock is read only when a record will be written.
  const uint32_t start = dev->dump ? ms_ticks() : 0;
  int result = dev->functions->read(dev, buffer, capacity);
  if (!dev->dump)
    return result;
  if (result > 0) {
    // A HID packet holds one telegram and padding: record only the telegram.
    if (dev->functions->full_packet_read && result > 3 && buffer[0] == 0xAE && buffer[1] + 3 < result)
      result = buffer[1] + 3;
    dump_record(dev->dump, 'S', buffer, result, start);
  } else if (result == 0) {
    dump_record(dev->dump, 'T', nullptr, 0, start);
  }
  return result;
}

int ls_write(ls_dev *dev, const unsigned char *bytes, int count) {
  ADN_CHECK(dev && dev->functions);
  const uint32_t start = dev->dump ? ms_ticks() : 0;
  const int result = dev->functions->write(dev, bytes, count);
  // What was asked to go out, whatever the transport managed to send.
  if (dev->dump && count != 0)
    dump_record(dev->dump, 'O', bytes, count, start);
  return result;
}

void ls_close(ls_dev *dev) {
  if (dev)
    dev->functions->close(dev);
}

int ls_set_baudrate(ls_dev *dev, int baud) {
  return dev->functions->set_baudrate ? dev->functions->set_baudrate(dev, baud) : LS_NOT_SUPPORTED;
}

int ls_set_data_characteristics(ls_dev *dev, int baud, int data_bits, char parity, int stop_bits) {
  if (!dev->functions->set_data_characteristics)
    return LS_NOT_SUPPORTED;
  return dev->functions->set_data_characteristics(dev, baud, data_bits, parity, stop_bits);
}

int ls_purge(ls_dev *dev) { return dev->functions->purge ? dev->functions->purge(dev) : LS_NOT_SUPPORTED; }

int ls_set_read_timeout(ls_dev *dev, uint32_t ms) {
  return dev->functions->set_read_timeout ? dev->functions->set_read_timeout(dev, ms) : LS_NOT_SUPPORTED;
}

int ls_set_timeout(ls_dev *dev, uint32_t ms) {
  return dev->functions->set_timeout ? dev->functions->set_timeout(dev, ms) : LS_NOT_SUPPORTED;
}

bool ls_data_available(ls_dev *dev) {
  return dev->functions->data_available ? dev->functions->data_available(dev) : true;
}

uint32_t ls_get_id(ls_dev *dev) { return dev->functions->get_id ? dev->functions->get_id(dev) : 72; }

const char *ls_get_active_serno(ls_dev *dev) {
  return dev->functions->get_active_serno ? dev->functions->get_active_serno(dev) : "HID";
}

int ls_keep_read_timeout(ls_dev *dev, uint32_t ms) {
  // Only stored; a transport's read loop waits on this field, so the change applies from the next
  // read.
  dev->read_timeout_ms = ms;
  return 0;
}

void ls_close_dump(ls_dev *dev) {
  if (dev->dump) {
    // Cleared so that a second call finds nothing to close.
    fclose(dev->dump);
    dev->dump = nullptr;
  }
}

void ls_report_error(const char *name, long code) {
  transport_repeated(repeat_stream::error, std::string(name) + " failed " + std::to_string(code) + "\n");
}

void ls_report_reason(const char *name, int error) {
  transport_repeated(repeat_stream::error, std::string(name) + " failed: " + strerror(error) + "\n");
}
