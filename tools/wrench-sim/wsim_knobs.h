#ifndef WRENCH_SIM_KNOBS_H
#define WRENCH_SIM_KNOBS_H

// Fault knobs. Most of them pick the requests they act on with a selector:
//   "*"         every request
//   "12"        every request with command 0x12 (hex)
//   "12#3"      the 3rd request with command 0x12
//   "12#3-5"    the 3rd to 5th of them; "12#3-" the 3rd and all later ones
//   "#7", "#7-9" the same, counted over all requests
//   "15:01#3"   the 3rd request with command 0x15 whose first argument (after the serial number) is
//               0x01: a request of another kind sent again (on a busy line) does not shift the count
// Several selectors may be joined with commas: "C3#2,14#1".

#include "wsim_bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wsim {

// Where a request stands among those the wrench got so far, this one included (1-based).
struct RequestCount {
  unsigned of_command = 1;
  unsigned overall = 1;
  int argument = -1;        // its first argument byte after the serial number; -1: none
  unsigned of_argument = 1; // among those of its command with that first argument
};

struct SelectorItem {
  int command = -1;       // -1: any command
  int argument = -1;      // -1: any first argument
  unsigned first = 1;     // 1-based number of the request
  unsigned last = ~0u;    // inclusive
};

class Selector {
public:
  Selector() = default;
  // Throws std::invalid_argument on a malformed text.
  static Selector parse(const std::string &text);
  bool matches(uint8_t command, RequestCount count) const;
  bool empty() const { return items_.empty(); }
  const std::string &text() const { return text_; }

private:
  std::vector<SelectorItem> items_;
  std::string text_;
};

// Bytes written instead of the wrench's own answer (legacy answers, a pong, stray telegrams).
struct RawAnswer {
  Selector which;
  std::vector<uint8_t> bytes;
};

enum class ReadSize { Max71, Max62, OneChunk };

enum class Reboot { Vanish, Silent, Stay };

// What the chatter writes each time.
enum class ChatterKind {
  Bytes,        // the bytes of `chatter`
  EveryCommand, // a telegram of the next command byte (00 to FF, then 00 again), with a payload of random
                // length (0 to 80 bytes: past 71 too long for the host) and random bytes
  RandomBytes,  // 1 to 32 random bytes
};

struct Knobs {
  bool echo = false;              // echo every host telegram before answering
  Selector noise;                 // a noise byte (0x55) before the answer
  Selector bad_checksum;          // answer with a wrong checksum
  Selector split;                 // answer written in two parts ...
  unsigned split_pause_ms = 60;   // ... with this pause between them
  Selector delay;                 // answer written late ...
  unsigned delay_ms = 30;         // ... by this much
  Selector drop;                  // no answer at all
  Selector twice;                 // the answer written twice in one go
  Selector thrice;                // the answer written three times in one go
  Selector late_copy;             // a copy of the answer written once the next request has come, before its answer
  Selector repeat_header;         // memory answers (0x12) begin with the header chunk again
  Selector vanish;                // the wrench drops off instead of answering ...
  unsigned vanish_ms = 1000;      // ... and comes back after this long
  Selector write_status;          // answer a memory write block with ...
  uint8_t write_status_value = 1; // ... this status instead of 0
  int write_status_at = -1;       // and every send of the block at this position (-1: none) ...
  unsigned write_status_after = 0; // ... once this many images were committed (0: from the first)
  Selector language_error;        // answer language commands with status 0xFE
  std::vector<RawAnswer> raw_answers; // the first that matches wins
  int short_messages = -1;        // bytes of the message answer when >= 0 (normally 64)
  ReadSize read_size = ReadSize::Max71;
  unsigned baud = 0;              // pace both directions at this rate, 10 bits a byte; 0: no pacing
  Reboot reboot = Reboot::Vanish; // after the restart command
  unsigned reboot_ms = 1000;      // vanish or silent time
  Bytes chatter;                  // written on its own again and again (a line that never goes quiet) ...
  ChatterKind chatter_kind = ChatterKind::Bytes; // ... or what this kind makes each time ...
  unsigned chatter_seed = 1;      // ... from a random sequence that this seed repeats ...
  unsigned chatter_every_ms = 40; // ... this often ...
  Selector chatter_from;          // ... from the answer to the first request picked (empty: from the start) ...
  unsigned chatter_for_ms = 0;    // ... for this long (0: to the end)

  // Whether the line chatters at all.
  bool chatters() const { return chatter_kind != ChatterKind::Bytes || !chatter.empty(); }
};

} // namespace wsim

#endif
