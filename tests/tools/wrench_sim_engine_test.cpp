// The simulated wrench's conversation, request by request, without a terminal in between.

#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_engine.h"
#include "tools/wrench-sim/wsim_image.h"

#include <gtest/gtest.h>

using wsim::Bytes;
using wsim::from_hex;
using wsim::to_hex;

namespace {

// Fixture that plays the host against one Engine without any terminal: a WrenchState parsed from
// the description, knobs the tests change between requests, a clock lambda that reads `now` and a
// note sink that appends each note plus a newline to `notes`. Both lambdas capture this, so a test
// that moves `now` or reads `notes` later sees the live values. Members are built in declaration
// order, so `state` is parsed before `engine` is built from it; `engine` must stay declared after
// `state`, `knobs`, `now` and `notes`.
class Wrench : public ::testing::Test {
protected:
  // The plain fixture parses the default description; WrenchWithImage passes one with an image and
  // a load total.
  explicit Wrench(const std::string &description = "")
      : state(wsim::parse_description(description)),
        engine(state, knobs, [this] { return now; }, [this](const std::string &n) { notes += n + "\n"; }) {}

  // The answer on the wire to a request with the wrench's serial, "" when there is none.
  std::string ask(uint8_t command, const std::string &args = "", uint32_t serial = 123456789) {
    wsim::Telegram t;
    t.start = wsim::kHostStart;
    t.command = command;
    // The serial goes in front of the arguments as a u32, as every host request carries it;
    // passing another serial lets a test provoke the mismatch note.
    wsim::append_u32(t.payload, serial);
    Bytes a = from_hex(args);
    t.payload.insert(t.payload.end(), a.begin(), a.end());
    // The per-command count is raised before handle, so the first request of a command is number
    // 1. Selectors such as 12#1-2 in the tests below pick requests by these numbers: in the
    // repeated-header test, requests 1 and 2 of command 12 are selected and request 3 is not.
    count.of_command = ++per_command[command];
    count.overall++;
    // The whole Reply is kept in `last` so tests can look at the payload and the reboot flag after
    // the call.
    last = engine.handle(t, count);
    // A reply with answer false becomes "", so "no answer" is checked as an empty string.
    return last.answer ? to_hex(wsim::encode(last.telegram)) : "";
  }

  std::string write(size_t pos, const Bytes &block) {
    // The position goes as two bytes, low byte first: position 10 becomes "0A 00". Positions above
    // 65535 wrap, since only two bytes are sent.
    std::string args = to_hex(Bytes{uint8_t(pos), uint8_t(pos >> 8)}) + " " + to_hex(block);
    return ask(0x14, args);
  }

  wsim::Knobs knobs;
  int64_t now = 1700000000;
  std::string notes;
  wsim::WrenchState state;
  wsim::Engine engine;
  wsim::Reply last;
  wsim::RequestCount count{0, 0};
  // One counter for each possible command byte, so any uint8_t index stays inside the array.
  unsigned per_command[256] = {};
};

// 28 bytes as chunks of 4, 6 and 8 bytes and one 10-byte result, as the image test cuts them; 28
// is 0x1C, which is why a read at "1C 00" is past the end.
const char *const kImage = "85 04 01 00 83 06 00 F1 53 65 82 07 00 01 00 53 31 FF 00 00 3C 00 00 0C 62 00 89 03";

class WrenchWithImage : public Wrench {
protected:
  // The load total 1234 is 0x04D2, which shows up as "D2 04 00 00" in the load counter answer.
  WrenchWithImage() : Wrench(std::string("[image]\nraw = ") + kImage + "\n[loads]\ntotal = 1234\n") {}
};

} // namespace

TEST_F(Wrench, AnswersTheReadingConversationWithTheKnownBytes) {
  struct Case {
    uint8_t command;
    const char *args;
    const char *answer;
  } cases[] = {
      {0xC3, "00 00",
       "AE 23 C3 00 00 00 00 00 00 15 CD 5B 07 20 4E 00 00 40 0D 03 00 4B 45 53 54 52 4F 20 51 38 37 20 20 20 20 "
       "20 20 0E"},
      {0xC3, "FF 00", "AE 02 C3 FF 72"},
      {0x15, "02", "AE 05 15 02 00 44 45 53"},
      {0xDE, "00", "AE 02 DE 00 8E"},
      {0xDC, "02", "AE 01 DC 8B"},
  };
  // Each request goes through ask, so the second 0xC3 request counts as number 2 of its command.
  for (const Case &c : cases)
    EXPECT_EQ(ask(c.command, c.args), c.answer) << int(c.command);
  EXPECT_EQ(state.activated, 2);
  // Nothing active, nothing acknowledged, no time stamps.
  EXPECT_EQ(ask(0x22), "AE 41 22 00 00 " + to_hex(Bytes(62, 0xFF)) + " D3");
}

TEST_F(Wrench, DeviceInfoAnswerFollowsTheIdentity) {
  state.id.hardware = 0;
  state.id.bootloader_version = {0, 0, 0, 0};
  state.id.firmware_version = {0, 0, 0, 0};
  // The answer is built straight from state.id, so the zeroed hardware and version fields come out
  // as zero bytes.
  EXPECT_EQ(to_hex(from_hex("01 15 00 00 00 00 00 00 00 00 00 15 CD 5B 07 05 00 00 00 00 00")),
            to_hex(state.device_info_answer()));
  // Handled without ask: no request count and no start byte are set. The payload is serial 0
  // followed by 01.
  wsim::Telegram request;
  request.command = 0xBF;
  request.payload = from_hex("00 00 00 00 01");
  // 0x16 is 22, the command byte plus the 21 payload bytes checked above.
  EXPECT_EQ(to_hex(wsim::encode(engine.handle(request).telegram)),
            "AE 16 BF 01 15 00 00 00 00 00 00 00 00 00 15 CD 5B 07 05 00 00 00 00 00 E2");
  // Setting info_length trims the 21-byte answer payload to that many bytes.
  state.id.info_length = 15; // the shortest answer the host takes
  EXPECT_EQ(engine.handle(request).telegram.payload.size(), 15u);
}

TEST_F(WrenchWithImage, LoadCountersCarryTheTotal) {
  // 0x2B is 43: the command byte, the two echoed argument bytes, 36 zero bytes and the four bytes
  // of the total.
  EXPECT_EQ(ask(0xC3, "03 00"), "AE 2B C3 03 00 " + to_hex(Bytes(36, 0)) + " D2 04 00 00 75");
}

TEST_F(Wrench, ClockAnswerIsTheOldWrenchTimeMinusThePcTime) {
  state.clock_offset = -100; // the wrench is 100 s behind
  // "00 F1 53 65" is 1700000000 read low byte first. The wrench's clock is now + offset =
  // 1699999900, so the answer is -100, sent as 9C FF FF FF, and the set makes the offset 0.
  EXPECT_EQ(ask(0x21, "00 F1 53 65"), "AE 05 21 9C FF FF FF 6D");
  EXPECT_EQ(state.clock_offset, 0);
  now += 10;
  // After the set the wrench reads 1700000010 while the request still sends 1700000000, so the
  // answer is 10.
  EXPECT_EQ(ask(0x21, "00 F1 53 65"), "AE 05 21 0A 00 00 00 DE"); // set to the same time 10 s ago
}

TEST_F(Wrench, LockStateByteFollowsTheArgument) {
  struct Case {
    const char *arg;
    uint8_t state;
  } cases[] = {{"01", 1}, {"00", 1}, {"FF", 0}, {"03", 1}, {"07", 1}, {"FF", 0}, {"02", 1}};
  for (const Case &c : cases) {
    ask(0xDE, c.arg);
    ASSERT_TRUE(last.answer);
    // Each lock answer is one payload byte: 0 for FF, 1 for every other argument in the list.
    EXPECT_EQ(to_hex(last.telegram.payload), to_hex(Bytes{c.state})) << c.arg;
  }
  // Only the presence of the note is checked, not how often it was written.
  EXPECT_NE(notes.find("lock argument 07 not understood"), std::string::npos);
}

TEST_F(WrenchWithImage, MemoryIsReadInWholeChunksUpToTheEmptyAnswer) {
  EXPECT_EQ(ask(0x12, "00 00"), "AE 1D 12 " + std::string(kImage) + " DC");
  // At 0x1C, the end of the 28-byte image, the answer has no data: length 01 counts only the
  // command byte.
  EXPECT_EQ(ask(0x12, "1C 00"), "AE 01 12 C1");
  knobs.read_size = wsim::ReadSize::OneChunk;
  // With one chunk per answer a read at 10 returns just the 8-byte chunk that starts there.
  EXPECT_EQ(ask(0x12, "0A 00"), "AE 09 12 82 07 00 01 00 53 31 FF D6");
}

TEST_F(WrenchWithImage, RepeatedHeaderChunkComesInFrontOfFewerChunks) {
  // Selects requests 1, 2 and 4 of command 12. Below, those are the reads at 00 00, the first read
  // at 0A 00 and the read at 1C 00; the second read at 0A 00 is request 3.
  knobs.repeat_header = wsim::Selector::parse("12#1-2,12#4");
  ask(0x12, "00 00");
  EXPECT_EQ(to_hex(last.telegram.payload), "85 04 01 00 " + std::string(kImage));
  knobs.read_size = wsim::ReadSize::OneChunk;
  ask(0x12, "0A 00");
  EXPECT_EQ(to_hex(last.telegram.payload), "85 04 01 00 82 07 00 01 00 53 31 FF");
  ask(0x12, "0A 00");
  EXPECT_EQ(to_hex(last.telegram.payload), "82 07 00 01 00 53 31 FF") << "not selected";
  EXPECT_EQ(ask(0x12, "1C 00"), "AE 01 12 C1") << "past the end: still the end, or a read would never end";
}

TEST_F(WrenchWithImage, RestartCommitsTheWrittenImageAndReboots) {
  Bytes first = from_hex("85 04 01 00 83 06 00 F1 53 65");
  Bytes second = from_hex("82 05 00 00 41 FF");
  // A second start-write is answered like the first, so a host that re-sends it after a time-out
  // is not refused.
  EXPECT_EQ(ask(0x0F), "AE 01 0F BE");
  EXPECT_EQ(ask(0x0F), "AE 01 0F BE"); // re-sent on a time-out
  EXPECT_EQ(write(0, first), "AE 02 14 00 C4");
  EXPECT_EQ(write(0, first), "AE 02 14 00 C4"); // a repeated block lands in the same place
  // Position 10 is where the 10-byte first block ends, so the blocks join without a gap.
  EXPECT_EQ(write(10, second), "AE 02 14 00 C4");
  EXPECT_EQ(to_hex(state.image), kImage) << "nothing changes before the commit";
  EXPECT_EQ(ask(0x16), "AE 01 16 C5");
  EXPECT_TRUE(last.reboot);
  // The new image holds only the written bytes: the old 8-byte chunk and the result at 10 onwards
  // are gone.
  EXPECT_EQ(to_hex(state.image), "85 04 01 00 83 06 00 F1 53 65 82 05 00 00 41 FF");
}

TEST_F(WrenchWithImage, CommitReplacesTheImageSoTheResultsAreGone) {
  ask(0x0F);
  write(0, from_hex("85 04 01 00 83 06 00 F1 53 65 82 07 00 01 00 53 31 FF"));
  // 0x7B commits the written image like 0x16 but does not set reboot.
  EXPECT_EQ(ask(0x7B), "AE 01 7B 2A");
  EXPECT_FALSE(last.reboot);
  EXPECT_EQ(to_hex(state.image), "85 04 01 00 83 06 00 F1 53 65 82 07 00 01 00 53 31 FF");
  EXPECT_EQ(ask(0x7B), "AE 01 7B 2A"); // a second commit has nothing written: the image stays
  EXPECT_EQ(state.image.size(), 18u);
}

TEST_F(WrenchWithImage, BadWriteBlocksAreRefusedWithAStatus) {
  EXPECT_EQ(write(0, from_hex("85 04 01 00")), "AE 02 14 01 C5"); // no start-write before it
  ask(0x0F);
  EXPECT_EQ(write(4, from_hex("85 04 01 00")), "AE 02 14 02 C6"); // leaves a gap
  EXPECT_EQ(write(0, from_hex("85 04 01 00 83 06")), "AE 02 14 03 C7"); // splits a chunk
  // Only the fourth 0x14 request gets status 0x20: the writes before are requests 1 to 3, and the
  // next write is request 5 and is answered with 00.
  knobs.write_status = wsim::Selector::parse("14#4");
  knobs.write_status_value = 0x20;
  EXPECT_EQ(write(0, from_hex("85 04 01 00")), "AE 02 14 20 E4");
  EXPECT_EQ(write(0, from_hex("85 04 01 00")), "AE 02 14 00 C4");
  ask(0x16);
  EXPECT_EQ(to_hex(state.image), "85 04 01 00");
}

TEST_F(WrenchWithImage, LostLinkDropsTheUnfinishedWrite) {
  ask(0x0F);
  write(0, from_hex("85 04 01 00"));
  engine.link_lost();
  // The commit is still answered, but it has nothing written to commit.
  EXPECT_EQ(ask(0x16), "AE 01 16 C5");
  EXPECT_EQ(to_hex(state.image), kImage);
  EXPECT_EQ(write(0, from_hex("85 04 01 00")), "AE 02 14 01 C5"); // the start-write is gone too
}

TEST_F(Wrench, MessagesAreStoredWholeAndCanBeAnsweredShort) {
  Bytes block(64);
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = uint8_t(i);
  // The answer to a message block is empty; the 64 bytes are kept as they came.
  EXPECT_EQ(ask(0x23, to_hex(block)), "AE 01 23 D2");
  EXPECT_EQ(to_hex(last.telegram.payload), "");
  EXPECT_EQ(to_hex(Bytes(state.messages.begin(), state.messages.end())), to_hex(block));
  ask(0x23, "00 01 02"); // not a whole block: kept as it was
  EXPECT_EQ(state.messages[2], 2);
  // Limits the message part of the 0x22 answer to its first 10 bytes.
  knobs.short_messages = 10;
  ask(0x22);
  EXPECT_EQ(to_hex(last.telegram.payload), to_hex(Bytes(block.begin(), block.begin() + 10)));
}

TEST_F(Wrench, LanguageUploadIsAppendedAndItsHeaderTakenOver) {
  EXPECT_EQ(ask(0x15, "00 03"), "AE 03 15 00 00 C6");
  Bytes sent;
  for (int i = 0; i < 3; ++i) {
    // Two 60-byte datagrams and a 16-byte one, filled with 1, 2 and 3.
    Bytes datagram(i < 2 ? 60 : 16, uint8_t(i + 1));
    std::string answer = ask(0x15, "01 " + to_hex(datagram));
    // The answer repeats the subcommand 01, a zero byte and the datagram's length, then the
    // datagram itself.
    ASSERT_EQ(last.telegram.payload.size(), 3 + datagram.size());
    EXPECT_EQ(to_hex(Bytes(last.telegram.payload.begin(), last.telegram.payload.begin() + 3)),
              to_hex(Bytes{1, 0, uint8_t(datagram.size())}));
    sent.insert(sent.end(), datagram.begin(), datagram.end());
    // `sent` gets the second datagram twice as well, so language_data is expected to hold 60 + 120
    // + 16 = 196 bytes.
    if (i == 1) { // a late answer made the host send it again: the wrench appends it twice
      ask(0x15, "01 " + to_hex(datagram));
      sent.insert(sent.end(), datagram.begin(), datagram.end());
    }
  }
  EXPECT_EQ(ask(0x15, "03 00 08 00 20 45 4E 00 00"), "AE 03 15 03 00 C9");
  EXPECT_EQ(state.language_data, sent);
  EXPECT_EQ(state.language_byte, 3);
  ASSERT_TRUE(state.language_header.has_value());
  EXPECT_EQ(to_hex(state.language_header->data(), 8), "00 08 00 20 45 4E 00 00");
  // The 02 query now answers with bytes 4 and 5 of the taken-over header instead of the default.
  EXPECT_EQ(ask(0x15, "02"), "AE 05 15 02 00 45 4E 5D");
}

TEST_F(Wrench, LanguageRequestsOutOfOrderOrSelectedFailWithFE) {
  EXPECT_EQ(ask(0x15, "01 11 22"), "AE 03 15 01 FE C5"); // data without a start
  EXPECT_EQ(ask(0x15, "03 00 08 00 20 45 4E 00 00"), "AE 03 15 03 FE C7");
  // Selects the third 0x15 request of this test, the first 02 query below; the fourth is answered
  // as usual.
  knobs.language_error = wsim::Selector::parse("15#3");
  EXPECT_EQ(ask(0x15, "02"), "AE 03 15 02 FE C6");
  EXPECT_EQ(ask(0x15, "02"), "AE 05 15 02 00 44 45 53");
  EXPECT_EQ(state.language, "DE");
  // The end at request 2 was refused, so no header was taken over and the language stays as it
  // was.
  EXPECT_FALSE(state.language_header.has_value());
}

TEST_F(Wrench, BootloaderAnswersOnlyDeviceInfoAndStartFirmware) {
  state.id.bootloader = true;
  wsim::Telegram info;
  info.command = 0xBF;
  info.payload = from_hex("00 00 00 00 01");
  EXPECT_EQ(engine.handle(info).telegram.payload[0], 0) << "mode 0: bootloader";
  // In the bootloader a firmware command gets no answer at all.
  EXPECT_EQ(ask(0xC3, "00 00"), "");
  EXPECT_EQ(ask(0xB7), "AE 01 B7 66");
  // After 0xB7 the device info reports mode 1 and the bootloader is no longer running.
  EXPECT_EQ(engine.handle(info).telegram.payload[0], 1) << "the firmware runs";
  EXPECT_EQ(ask(0xB7), "") << "the firmware does not know the command";
}

TEST_F(Wrench, OddRequestsAreNotAnsweredButNoted) {
  EXPECT_EQ(ask(0x99), "");
  EXPECT_NE(notes.find("unknown command 99"), std::string::npos);
  wsim::Telegram bare;
  bare.command = 0xC3;
  // A request without the four serial bytes is not answered.
  EXPECT_FALSE(engine.handle(bare).answer); // no serial
  // A wrong serial is still answered; it is only noted.
  EXPECT_EQ(ask(0x22, "", 42), std::string("AE 41 22 00 00 ") + to_hex(Bytes(62, 0xFF)) + " D3");
  EXPECT_NE(notes.find("serial mismatch"), std::string::npos);
}
