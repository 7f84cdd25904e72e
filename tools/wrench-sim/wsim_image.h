#ifndef WRENCH_SIM_IMAGE_H
#define WRENCH_SIM_IMAGE_H

// The wrench's memory image: a stream of chunks. A tag below 0x80 is a 10-byte result without a
// length byte; from 0x80 on byte 1 is the length L (tag and length byte included) and the chunk
// occupies L rounded up to even bytes (L = 0 occupies 2).

#include "wsim_bytes.h"

#include <array>
#include <string>

namespace wsim {

constexpr size_t kResultChunkSize = 10;
constexpr size_t kBlockSize = 26; // fastener block bytes that travel in a chunk
constexpr size_t kSettingsSize = 40;

// Bytes the chunk starting at pos occupies, by its own framing (it may run past the image's end).
size_t chunk_size(const Bytes &image, size_t pos);

// Whether data is made of whole chunks only.
bool whole_chunks(const uint8_t *data, size_t n);

// Answer to a read of the image at address addr: whole chunks starting exactly there, as many as
// fit in max_bytes (only the first with one_chunk). Past the end: nothing. A first chunk that can
// never fit, or that runs past the end of the image, is sent cut off, as a broken memory would be.
Bytes read_answer(const Bytes &image, size_t addr, size_t max_bytes, bool one_chunk);

// Appends a chunk of tag >= 0x80: its bytes (length byte already set) and a 0xFF pad to even size.
void append_chunk(Bytes &image, const Bytes &chunk);

// The parts of an image.
Bytes marker_chunk();                         // 85 04 01 00
Bytes time_base_chunk(uint32_t time_base);    // 83 06 + u32
Bytes fastener_chunk(const std::array<uint8_t, kBlockSize> &block, const std::string &device_name);
Bytes preset_chunk(const std::array<uint8_t, kBlockSize> &block);
Bytes sequence_chunk(uint8_t position, const Bytes &steps, const std::string &device_name);
Bytes result_chunk(uint8_t sequence, uint8_t fastener, uint32_t offset, int32_t torque, int16_t angle);

} // namespace wsim

#endif
