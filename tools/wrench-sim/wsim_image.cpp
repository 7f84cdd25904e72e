/*
 * Walks and builds the chunk stream of the memory image. framed_size() gives the room a chunk
 * takes from its tag and length byte, and chunk_size(), whole_chunks() and read_answer() step
 * through data chunk by chunk with it. The builders produce the bytes of each chunk kind, and
 * append_chunk() pads them into an image.
 */
#include "wsim_image.h"

#include "Misc/Check.h"

#include <algorithm>

namespace wsim {

static size_t framed_size(uint8_t tag, uint8_t length) {
  if (tag < 0x80)
    return kResultChunkSize;
  if (length == 0)
    return 2;
  // Odd lengths round up: 7 gives 8, 6 stays 6. Length 0 gives 2, so a walk always moves forward.
  return (length + 1u) & ~size_t(1);
}

size_t chunk_size(const Bytes &image, size_t pos) {
  ADN_CHECK(pos < image.size());
  uint8_t tag = image[pos];
  // A length byte beyond the end reads as 0: the chunk then still runs past the end.
  uint8_t length = pos + 1 < image.size() ? image[pos + 1] : 0;
  return framed_size(tag, length);
}

bool whole_chunks(const uint8_t *data, size_t n) {
  size_t pos = 0;
  while (pos < n) {
    // A long-form tag as the last byte cannot supply its length, so the data is not whole.
    if (data[pos] >= 0x80 && pos + 1 >= n)
      return false;
    size_t size = framed_size(data[pos], data[pos] >= 0x80 ? data[pos + 1] : 0);
    if (pos + size > n)
      return false;
    pos += size;
  }
  return true;
}

// Example: 10-byte chunks and max_bytes 25 give 20 bytes. A first chunk of 80 bytes with max_bytes
// 71 is cut to 71 bytes.
Bytes read_answer(const Bytes &image, size_t addr, size_t max_bytes, bool one_chunk) {
  if (addr >= image.size() || max_bytes == 0)
    return {};
  size_t end = addr;
  while (end < image.size()) {
    size_t size = chunk_size(image, end);
    if (end + size - addr > max_bytes || end + size > image.size()) {
      if (end == addr) // a chunk that cannot be sent whole: send what there is of it
        end = std::min({addr + size, addr + max_bytes, image.size()});
      break;
    }
    end += size;
    if (one_chunk)
      break;
  }
  return Bytes(image.begin() + addr, image.begin() + end);
}

void append_chunk(Bytes &image, const Bytes &chunk) {
  image.insert(image.end(), chunk.begin(), chunk.end());
  // The pad keeps the next chunk at the even offset that framed_size() rounds to.
  if (chunk.size() % 2)
    image.push_back(0xFF);
}

Bytes marker_chunk() { return {0x85, 0x04, 0x01, 0x00}; }

Bytes time_base_chunk(uint32_t time_base) {
  Bytes c{0x83, 0x06};
  append_u32(c, time_base);
  return c;
}

Bytes fastener_chunk(const std::array<uint8_t, kBlockSize> &block, const std::string &device_name) {
  Bytes c(block.begin(), block.end());
  // The first two block bytes are overwritten by tag and length, and the length counts the whole
  // chunk including the name.
  c[0] = 0x87;
  c[1] = uint8_t(kBlockSize + device_name.size());
  c.insert(c.end(), device_name.begin(), device_name.end());
  return c;
}

Bytes preset_chunk(const std::array<uint8_t, kBlockSize> &block) {
  Bytes c(block.begin(), block.end());
  c[0] = 0x88;
  c[1] = uint8_t(kBlockSize);
  return c;
}

Bytes sequence_chunk(uint8_t position, const Bytes &steps, const std::string &device_name) {
  // Four header bytes: tag, length, position and step count.
  Bytes c{0x82, uint8_t(4 + steps.size() + device_name.size()), position, uint8_t(steps.size())};
  c.insert(c.end(), steps.begin(), steps.end());
  c.insert(c.end(), device_name.begin(), device_name.end());
  return c;
}

// Ten bytes, the result chunk size: sequence, fastener, the low 3 bytes of offset and torque
// (lowest first), then the angle. The sequence byte is the tag, so only a value below 0x80 reads
// back as a result.
Bytes result_chunk(uint8_t sequence, uint8_t fastener, uint32_t offset, int32_t torque, int16_t angle) {
  Bytes c{sequence, fastener};
  for (int i = 0; i < 3; ++i)
    c.push_back(uint8_t(offset >> (8 * i)));
  for (int i = 0; i < 3; ++i)
    c.push_back(uint8_t(uint32_t(torque) >> (8 * i)));
  append_u16(c, uint16_t(angle));
  return c;
}

} // namespace wsim
