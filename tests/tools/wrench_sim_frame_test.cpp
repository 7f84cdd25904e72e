// The simulator's own telegram framing against byte vectors worked out by hand from the protocol.

#include "tools/wrench-sim/wsim_frame.h"

#include <gtest/gtest.h>

using wsim::Bytes;
using wsim::FrameReader;
using wsim::from_hex;
using wsim::to_hex;

TEST(WrenchSimFrame, WrenchTelegramsEncodeToKnownBytes) {
  struct Case {
    uint8_t command;
    const char *payload;
    const char *wire;
  } cases[] = {
      {0x05, "", "AE 01 05 B4"},
      {0x12, "", "AE 01 12 C1"},
      {0x14, "00", "AE 02 14 00 C4"},
      {0xC3, "FF", "AE 02 C3 FF 72"},
      {0x0F, "", "AE 01 0F BE"},
      {0x16, "", "AE 01 16 C5"},
      {0x7B, "", "AE 01 7B 2A"},
      {0x23, "", "AE 01 23 D2"},
      {0xDC, "", "AE 01 DC 8B"},
      {0xDE, "01", "AE 02 DE 01 8F"},
      {0x15, "02 00 44 45", "AE 05 15 02 00 44 45 53"},
      {0xBF, "01 15 00 00 00 00 00 00 00 00 00 15 CD 5B 07 05 00 00 00 00 00",
       "AE 16 BF 01 15 00 00 00 00 00 00 00 00 00 15 CD 5B 07 05 00 00 00 00 00 E2"},
  };
  for (const Case &c : cases) {
    wsim::Telegram t;
    t.command = c.command;
    t.payload = from_hex(c.payload);
    // The wrench's start byte is the Telegram default here, since only command and payload are
    // set.
    EXPECT_EQ(to_hex(wsim::encode(t)), c.wire) << "command " << int(c.command);
  }
}

// Feeds the bytes and collects what the reader reports, one letter per event:
// T telegram, N noise, L illegal length, C checksum error.
static std::string events(FrameReader &r, const std::string &hex, std::vector<wsim::Telegram> *got = nullptr) {
  std::string out;
  for (uint8_t b : from_hex(hex)) {
    // feed returns one event for each byte: None while a telegram is still coming in, and an event
    // once it is whole or given up.
    switch (r.feed(b)) {
    case FrameReader::Event::None:
      break;
    case FrameReader::Event::Telegram:
      out += 'T';
      // last() is read right after the Telegram event, before the next byte can start another
      // telegram.
      if (got)
        got->push_back(r.last());
      break;
    case FrameReader::Event::Noise:
      out += 'N';
      break;
    case FrameReader::Event::BadLength:
      out += 'L';
      break;
    case FrameReader::Event::BadChecksum:
      out += 'C';
      break;
    }
  }
  return out;
}

TEST(WrenchSimFrame, HostRequestsAreRead) {
  struct Case {
    const char *wire;
    uint8_t command;
    const char *payload;
  } cases[] = {
      {"AB 06 BF 00 00 00 00 01 71", 0xBF, "00 00 00 00 01"},
      {"AB 07 C3 15 CD 5B 07 00 00 B9", 0xC3, "15 CD 5B 07 00 00"},
      {"AB 09 21 15 CD 5B 07 00 F1 53 65 C2", 0x21, "15 CD 5B 07 00 F1 53 65"},
      {"AB 06 15 15 CD 5B 07 02 0C", 0x15, "15 CD 5B 07 02"},
      {"AB 07 12 15 CD 5B 07 00 00 08", 0x12, "15 CD 5B 07 00 00"},
      {"AB 05 0F 15 CD 5B 07 03", 0x0F, "15 CD 5B 07"},
      {"AB 05 16 15 CD 5B 07 0A", 0x16, "15 CD 5B 07"},
      {"AB 05 7B 15 CD 5B 07 6F", 0x7B, "15 CD 5B 07"},
      {"AB 05 22 15 CD 5B 07 16", 0x22, "15 CD 5B 07"},
      {"AB 06 DC 15 CD 5B 07 02 D3", 0xDC, "15 CD 5B 07 02"},
      {"AB 06 DE 15 CD 5B 07 00 D3", 0xDE, "15 CD 5B 07 00"},
  };
  for (const Case &c : cases) {
    FrameReader r;
    std::vector<wsim::Telegram> got;
    // Each line is one whole host telegram: start AB, a length counting the command and payload,
    // then the checksum, so the wire is length + 3 bytes.
    ASSERT_EQ(events(r, c.wire, &got), "T") << c.wire;
    EXPECT_EQ(got[0].command, c.command) << c.wire;
    EXPECT_EQ(to_hex(got[0].payload), c.payload) << c.wire;
    // After a whole telegram the reader is back waiting for a start byte.
    EXPECT_TRUE(r.idle());
  }
}

TEST(WrenchSimFrame, BrokenInputIsReportedAndTheNextTelegramStillRead) {
  struct Case {
    const char *wire;
    const char *events;
  } cases[] = {
      {"55 AB 06 BF 00 00 00 00 01 71", "NT"},                    // noise first
      {"AB 00 AB 06 BF 00 00 00 00 01 71", "LT"},                 // length 0
      {"AB 49 AB 06 BF 00 00 00 00 01 71", "LT"},                 // 73 is above 72
      {"AB 06 BF 00 00 00 00 01 72 AB 06 BF 00 00 00 00 01 71", "CT"}, // checksum off by one
      {"AE 01 05 B4", "NNNN"},                                     // a wrench telegram is not a request
  };
  for (const Case &c : cases) {
    FrameReader r;
    // The wrench's start byte AE is not a host start, so each of its four bytes is reported as
    // noise on its own.
    EXPECT_EQ(events(r, c.wire), c.events) << c.wire;
  }
}

TEST(WrenchSimFrame, ResetForgetsAnUnfinishedTelegram) {
  FrameReader r;
  // Four of the nine bytes give no event, and the reader is left inside the telegram.
  EXPECT_EQ(events(r, "AB 06 BF 00"), "");
  EXPECT_FALSE(r.idle());
  r.reset();
  // After reset the same start bytes begin a new telegram instead of being taken as the rest of
  // the old one.
  EXPECT_EQ(events(r, "AB 06 BF 00 00 00 00 01 71"), "T");
}
