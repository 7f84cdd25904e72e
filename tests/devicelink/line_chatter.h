#ifndef NORVANE_TESTS_DEVICELINK_LINE_CHATTER_H
#define NORVANE_TESTS_DEVICELINK_LINE_CHATTER_H

// Chatter that floods the program's line, as the tests of the program's output send it: what the
// simulated wrench writes, how often, from which moment and at which speed.

#include "devicelink/corvan_session.h"
#include "tools/wrench-sim/wsim_knobs.h"

namespace corvan_test {

enum class ChatterPhase { idle, read };

struct LineChatter {
  wsim::ChatterKind kind;
  wsim::Bytes bytes;  // what ChatterKind::Bytes writes
  unsigned every_ms;
  ChatterPhase phase;
  unsigned baud;  // 0: full speed
};

// The pong of the link (an answer with command 0xFF, which sets the firmware state it is in), and the
// start of the firmware (0xB7, which makes the link start again).
inline wsim::Bytes pong_telegram() { return wrench_telegram(0xFF, {}); }
inline wsim::Bytes firmware_start_telegram() { return wrench_telegram(0xB7, {}); }

// The knobs of `c` for `for_ms`: from the third memory request (during a read) or from the first
// idle poll after the read.
inline wsim::Knobs chatter_knobs(const LineChatter &c, unsigned for_ms) {
  wsim::Knobs knobs;
  knobs.chatter = c.bytes;
  knobs.chatter_kind = c.kind;
  knobs.chatter_every_ms = c.every_ms;
  knobs.chatter_from = wsim::Selector::parse(c.phase == ChatterPhase::read ? "12#3" : "C3:FF#1");
  knobs.chatter_for_ms = for_ms;
  knobs.baud = c.baud;
  return knobs;
}

}  // namespace corvan_test

#endif
