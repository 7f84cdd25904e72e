// Arbitrary bytes into the telegram parser and into ls_read_telegram over an
// in-memory transport: no crash, and every result is one of the link's codes.
#include "devicelink/telegram.h"
#include "devicelink/tgm_link.h"
#include "tests/devicelink/fake_transport.h"

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok) {
  if (!ok)
    abort();
}

bool is_result_code(int r) {
  return (r >= 1 && r <= TGM_MAX_RX_LENGTH) || r == TGM_TIMEOUT || r == TGM_NOISE || r == TGM_BAD_LENGTH ||
         r == TGM_BAD_CHECKSUM || r == TGM_INCOMPLETE || r == TGM_HW_ERROR;
}

// The input as read chunks: a length byte, then that many bytes; 0xFF as length
// is a failing read, 0 a silent one.
std::vector<FakeChunk> chunks(const uint8_t *data, size_t size) {
  std::vector<FakeChunk> reads;
  size_t i = 0;
  while (i < size) {
    const size_t n = data[i++];
    if (n == 0xFF) {
      reads.push_back({{}, -1});
      continue;
    }
    FakeChunk c;
    for (size_t k = 0; k < n && k < 64 && i < size; ++k)
      c.bytes.push_back(data[i++]);
    reads.push_back(c);
  }
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Silences the link's own lines ("CS fail ..."); the fuzzer and the
  // sanitizers keep writing to the descriptor.
  static FILE *quiet = fopen("/dev/null", "w");
  if (quiet)
    stderr = quiet;

  tgm_buffer rx{};
  tgm_rx_init(&rx, TGM_START_HOST);
  for (size_t i = 0; i < size; ++i) {
    const int r = tgm_parse_byte(&rx, data[i]);
    check(r == 0 || is_result_code(r));
    check(rx.bytes[TGM_OWN] == TGM_START_HOST);
  }
  const int end = tgm_end_of_input(&rx);
  check(end == TGM_TIMEOUT || end == TGM_INCOMPLETE);

  if (size == 0)
    return 0;
  for (const bool packets : {false, true}) {
    FakeScript script;
    script.reads = chunks(data + 1, size - 1);
    script.after_end = data[0] & 1 ? -1 : 0;
    ls_dev *dev = fake_open(&script, packets);
    // Each call ends (the script runs out), and with one of the codes.
    for (size_t calls = 0; calls <= size + 1 && script.next <= script.reads.size(); ++calls) {
      const int r = ls_read_telegram(dev, &rx);
      check(is_result_code(r) && r != 0);
      if (r == TGM_HW_ERROR && script.next >= script.reads.size())
        break;
      if (r == TGM_TIMEOUT && script.next >= script.reads.size())
        break;
    }
    ls_close(dev);
  }
  return 0;
}
