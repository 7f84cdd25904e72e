#ifndef NORVANE_TESTS_DEVICELINK_FAKE_TRANSPORT_H
#define NORVANE_TESTS_DEVICELINK_FAKE_TRANSPORT_H

// An in-memory transport: reads come from a script of chunks, writes are kept.
// On a byte device a chunk is handed out a few bytes at a time (as the reader
// asks); on a packet device each chunk is one whole read.

#include "devicelink/libserial_common.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

struct FakeChunk {
  std::vector<unsigned char> bytes;  // empty: the read times out (0)
  int error = 0;                     // negative: the read fails with it
};

struct FakeScript {
  std::vector<FakeChunk> reads;
  size_t next = 0;     // chunk being read
  size_t offset = 0;   // within that chunk
  int reads_made = 0;
  int after_end = 0;   // result of every read once the script is used up
  int write_result = 0;  // 0: the count asked for
  std::vector<unsigned char> written;
  int closed = 0;
};

struct FakeDev {
  ls_dev dev;
  FakeScript *script;
};

inline FakeScript *fake_script(ls_dev *dev) { return reinterpret_cast<FakeDev *>(dev)->script; }

inline int fake_read(ls_dev *dev, unsigned char *buffer, int capacity) {
  FakeScript *s = fake_script(dev);
  ++s->reads_made;
  if (s->next >= s->reads.size())
    return s->after_end;
  const FakeChunk &chunk = s->reads[s->next];
  if (chunk.error || chunk.bytes.empty()) {
    ++s->next;
    return chunk.error;
  }
  const size_t n = std::min(chunk.bytes.size() - s->offset, static_cast<size_t>(capacity));
  memcpy(buffer, chunk.bytes.data() + s->offset, n);
  s->offset += n;
  if (s->offset == chunk.bytes.size() || dev->functions->full_packet_read) {
    ++s->next;
    s->offset = 0;
  }
  return static_cast<int>(n);
}

inline int fake_write(ls_dev *dev, const unsigned char *bytes, int count) {
  FakeScript *s = fake_script(dev);
  s->written.insert(s->written.end(), bytes, bytes + count);
  return s->write_result ? s->write_result : count;
}

inline void fake_close(ls_dev *dev) {
  ++fake_script(dev)->closed;
  ls_close_dump(dev);
  free(dev);
}

// Only what the link calls: the dispatcher answers for the rest.
inline const ls_functions *fake_functions(bool packets) {
  static constexpr ls_functions bytes = [] {
    ls_functions f{};
    f.read = fake_read;
    f.write = fake_write;
    f.close = fake_close;
    return f;
  }();
  static constexpr ls_functions packet = [] {
    ls_functions f = bytes;
    f.full_packet_read = 1;
    return f;
  }();
  return packets ? &packet : &bytes;
}

// A device record as a transport's open makes it (ls_init included).
inline ls_dev *fake_open(FakeScript *script, bool packets = false) {
  FakeDev *fake = static_cast<FakeDev *>(calloc(1, sizeof(FakeDev)));
  ls_init(&fake->dev, fake_functions(packets));
  fake->script = script;
  return &fake->dev;
}

#endif
