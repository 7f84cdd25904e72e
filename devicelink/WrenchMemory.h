#ifndef NORVANE_DEVICELINK_WRENCHMEMORY_H
#define NORVANE_DEVICELINK_WRENCHMEMORY_H

// The wrench's memory image: a stream of chunks holding its sequences, fastener settings,
// device settings, direct preset and joint results. Reading decodes memory answers into the
// lists below; writing builds a whole new image from them and cuts it into blocks that never
// split a chunk.
//
// Chunk framing: a tag below 0x80 is a 10-byte result without length byte; from 0x80 on byte 1
// is the length L (tag and length included) and the chunk occupies L rounded up to even bytes
// (L = 0 occupies 2; the pad byte is written as 0xFF).

#include "records/JointResultRecord.h"
#include "records/JointSettingRecord.h"
#include "records/SequenceRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class WrenchMemory {
public:
  enum : uint8_t {
    chunk_filler = 0x80,
    chunk_sequence = 0x82,
    chunk_time_base = 0x83,
    chunk_marker = 0x85,
    chunk_settings = 0x86,
    chunk_fastener = 0x87,
    chunk_preset = 0x88,
  };
  static constexpr std::size_t result_chunk_size = 10;
  static constexpr std::size_t settings_size = 40;
  static constexpr std::size_t preset_size = 26;  // fastener block bytes that travel in a chunk
  static constexpr uint32_t max_block = 62;       // 68 payload bytes less serial and position

  WrenchMemory();
  virtual ~WrenchMemory() = default;

  // Bytes the chunk at `chunk` occupies, by its own framing.
  static std::size_t chunk_size(const uint8_t *chunk);

  // Decodes the payload of a memory answer (`length_byte` - 1 bytes) read at memory `address`. A
  // chunk that runs past the payload, or whose length byte is shorter than its fixed part, ends the
  // decoding with "Q87 mem dgm process: invalid length."; the chunks before it stay decoded.
  void parse_memory_block(const uint8_t *payload, int length_byte, uint32_t address = 0);
  // Decodes one chunk of `available` bytes (its whole size). False when it is invalid.
  bool parse_memory_chunk(const uint8_t *chunk, std::size_t available);

  // Starts a read of the memory: the lists read before and what was seen of them are forgotten.
  void forget_read();
  // What makes a read that ended at `end_address` impossible for a real memory image, as a line for
  // the log; empty when nothing does: an end at address 0 (no header, no settings), the header chunk
  // again past address 0, a sequence or fastener position twice, a chunk that does not begin where
  // the one before ended (a cut chunk), an end inside a chunk. Such a read mixed up its answers (or
  // the wrench garbled them) and must not be stored. (Results are counted from whole chunks laid end
  // to end, so no read that passes can hold more of them than its bytes.)
  std::string read_inconsistency(uint32_t end_address) const;

  // Builds `write_image` from the lists for a wrench of this range code and nominal torque
  // (0.001 N·m), stamped with `now`. Returns the text of the error box when the image cannot be
  // written (a fastener out of the measuring range, a chunk longer than a block, a step whose
  // fastener is not written); nothing is changed then. On success the list records carry the
  // headers written, the direct preset its corrections, and the write starts at position 0.
  std::string build_image(uint32_t now, int32_t range_code, uint32_t nominal);
  // Bytes of the next block from `write_position`, 0 when the image is done.
  uint32_t next_write_block() const;

  // Indexes of the fastener settings a sequence uses and that have a name, a target or a value their
  // fields cannot hold, ascending.
  std::vector<int> used_joint_indexes() const;
  // Index of an equal setting (its unfit fields the same), or of `r` appended.
  int add_joint_setting(const JointSettingRecord &r);
  // Index of an equal sequence, or of `r` appended.
  int add_sequence(const SequenceRecord &r);
  // Exchanges the sequence at the first of a and b with the one after it, with their positions.
  void swap_sequences(int a, int b);

  std::vector<SequenceRecord> sequences;
  std::vector<JointSettingRecord> joint_settings;
  std::vector<JointResultRecord> results;
  std::array<uint8_t, settings_size> device_settings{};
  JointSettingRecord direct_preset;
  uint32_t time_base = 0;
  uint32_t result_serial = 0;  // serial number given to the results decoded
  std::vector<uint8_t> write_image;
  uint32_t write_position = 0;
  uint32_t block_length = 0;

protected:
  // What the read so far has shown about the memory's layout.
  struct ReadCheck {
    uint32_t header_again = 0;     // address of a header chunk past 0, 0 when none
    int position_twice = -1;       // the first sequence position read twice
    int fastener_twice = -1;       // the first fastener position read twice
    int64_t gap_at = -1;           // the first chunk not beginning where the one before ended
    uint32_t chunks_end = 0;       // where the last whole chunk ends
    std::set<int> sequence_positions, fastener_positions;
  };
  ReadCheck read_check_;

  // A diagnostic line of the kind `kind` (the line without its changing details); on standard output
  // through the transports' log (repeat_log.h) unless overridden.
  virtual void memory_message(const std::string &kind, const std::string &text);
  // Called for every chunk decoded, so a progress bar can move.
  virtual void memory_pulse() {}

private:
  void note_chunk(const uint8_t *chunk, uint32_t address, uint32_t size);
};

// The name without the leading glyph U+23E3 that marks a single fastener sequence.
std::string without_single_fastener_glyph(const std::string &name);

#endif
