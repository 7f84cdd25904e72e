// Arbitrary memory answers into the chunk decoder: no crash, the lists hold exactly what the
// whole valid chunks before the first broken one describe, and whatever was decoded is written
// back as an image that decodes to the same lists.
#include "devicelink/WrenchMemory.h"

#include <cstdlib>

namespace {

void check(bool ok) {
  if (!ok) abort();
}

struct QuietMemory : WrenchMemory {
  void memory_message(const std::string &, const std::string &) override {}
};

// What a decoder must find: counted by the framing rules alone.
struct Expected {
  std::size_t sequences = 0, fasteners = 0, results = 0;
};

Expected walk(const uint8_t *p, std::size_t end) {
  Expected e;
  std::size_t pos = 0;
  while (pos < end) {
    uint8_t tag = p[pos];
    if (tag < 0x80) {
      if (pos + 10 > end) break;
      ++e.results;
      pos += 10;
      continue;
    }
    if (pos + 1 >= end) break;
    std::size_t length = p[pos + 1];
    std::size_t size = length == 0 ? 2 : (length + 1) / 2 * 2;
    if (pos + size > end) break;
    if (tag == 0x82) {
      if (length < 4 || length < 4u + p[pos + 3]) break;
      ++e.sequences;
    } else if (tag == 0x87) {
      if (length < 26) break;
      ++e.fasteners;
    } else if ((tag == 0x83 && length < 6) || (tag == 0x88 && length < 26)) {
      break;
    }
    pos += size;
  }
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A memory answer carries at most 71 payload bytes; longer inputs are several answers.
  QuietMemory m;
  Expected total;
  for (std::size_t at = 0; at < size; at += 71) {
    std::size_t n = std::min<std::size_t>(71, size - at);
    Expected e = walk(data + at, n);
    total.sequences += e.sequences;
    total.fasteners += e.fasteners;
    total.results += e.results;
    m.parse_memory_block(data + at, int(n + 1));
  }
  check(m.sequences.size() == total.sequences);
  check(m.joint_settings.size() == total.fasteners);
  check(m.results.size() == total.results);
  for (const SequenceRecord &s : m.sequences) check(s.steps.size() == s.step_count);

  // Written back: only the used fasteners go, renumbered, so compare what must survive.
  std::vector<int> used = m.used_joint_indexes();
  if (!m.build_image(1700000000, 20000, 200000).empty()) return 0;
  QuietMemory back;
  while (uint32_t n = m.next_write_block()) {
    check(n <= WrenchMemory::max_block);
    back.parse_memory_block(m.write_image.data() + m.write_position, int(n + 1));
    m.write_position += n;
  }
  check(m.write_position == m.write_image.size());
  check(back.sequences.size() == m.sequences.size());
  check(back.joint_settings.size() == used.size());
  check(back.device_settings == m.device_settings);
  for (std::size_t i = 0; i < used.size(); ++i)
    check(back.joint_settings[i].name == without_single_fastener_glyph(m.joint_settings[used[i]].name));
  return 0;
}
