// The simulator on its pseudo-terminal: the program's COM transport reaches it, the line faults
// arrive as set, and the wrench drops off and comes back as a real one does.

#include "devicelink/libserial_common.h"
#include "devicelink/telegram.h"
#include "temp_dir.h"
#include "devicelink/tgm_link.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_frame.h"
#include "tools/wrench-sim/wsim_image.h"
#include "tools/wrench-sim/wsim_pty.h"
#include "tools/wrench-sim/wsim_simulator.h"
#include "tools/wrench-sim/wsim_transcript.h"
#include "read_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono;
using wsim::Bytes;
using wsim::from_hex;
using wsim::to_hex;

namespace {

// Command BF with serial 0 and the byte 01, the way any device info request starts.
const char *const kInfoRequest = "AB 06 BF 00 00 00 00 01 71";
const char *const kInfoAnswer = "AE 16 BF 01 15 05 00 00 01 00 00 01 02 00 15 CD 5B 07 05 00 00 00 00 00 EB";

// A host request with the serial 123456789 in front of args.
Bytes request(uint8_t command, const std::string &args = "") {
  wsim::Telegram t;
  t.start = wsim::kHostStart;
  t.command = command;
  t.payload = from_hex("15 CD 5B 07 " + args);
  return wsim::encode(t);
}

// The host's end of the line, on plain termios.
class HostLine {
public:
  // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. cfmakeraw passes
  // every byte as it is, with no echo, no line buffering and no CR or LF changes. A failed open
  // leaves fd_ at -1 and ok() false.
  explicit HostLine(const std::string &path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      termios t;
      tcgetattr(fd_, &t);
      cfmakeraw(&t);
      tcsetattr(fd_, TCSANOW, &t);
    }
  }
  ~HostLine() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // A short write fails the test, but the ASSERT only returns from send; the caller keeps running.
  void send(const Bytes &b) { ASSERT_EQ(::write(fd_, b.data(), b.size()), ssize_t(b.size())); }
  // Everything that arrives: the first byte within first_ms (a busy machine may run the
  // simulator late), then until the line has been quiet for quiet_ms (or limit_ms passed).
  Bytes receive(int quiet_ms = 150, int limit_ms = 3000, int first_ms = 1000) {
    Bytes got;
    auto limit = steady_clock::now() + milliseconds(limit_ms);
    while (steady_clock::now() < limit) {
      pollfd p{fd_, POLLIN, 0};
      // The first wait is max(first_ms, quiet_ms), then each wait is quiet_ms. With the defaults
      // it waits up to 1000 ms for the first byte and stops after 150 ms of silence. A hang-up
      // without data (no POLLIN) also ends the loop. The limit is only checked between reads.
      if (::poll(&p, 1, got.empty() ? std::max(first_ms, quiet_ms) : quiet_ms) <= 0 || !(p.revents & POLLIN))
        break;
      uint8_t buf[256];
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0)
        break;
      got.insert(got.end(), buf, buf + n);
    }
    return got;
  }
  std::string ask(const Bytes &b, int quiet_ms = 150, int first_ms = 1000) {
    send(b);
    // The result is a hex string of everything that arrived, "" when nothing came.
    return to_hex(receive(quiet_ms, 3000, first_ms));
  }
  // True when the other end went away within ms.
  bool hung_up(int ms) {
    pollfd p{fd_, POLLIN, 0};
    // Nothing within ms means the other end is still there.
    if (::poll(&p, 1, ms) <= 0)
      return false;
    if (p.revents & POLLHUP)
      return true;
    uint8_t b;
    // Readable with end of file or an error counts as gone. A byte that can be read is consumed
    // and means the line is still up.
    return ::read(fd_, &b, 1) <= 0;
  }

private:
  int fd_;
};

// Waits until the symlink points at an openable terminal again.
bool wait_for_path(const std::string &path, int ms) {
  auto limit = steady_clock::now() + milliseconds(ms);
  while (steady_clock::now() < limit) {
    // access follows the symlink, so a link whose terminal is gone does not count yet.
    if (access(path.c_str(), R_OK | W_OK) == 0)
      return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

} // namespace

TEST(WrenchSimLine, ComTransportGetsAValidDeviceInfoAnswer) {
  for (bool echo : {false, true}) {
    wsim::Options o;
    // With echo on, the request comes back in front of the answer, and the transport must skip it.
    o.knobs.echo = echo; // the host must drop its own telegram coming back
    wsim::Simulator sim(wsim::WrenchState(), o);
    sim.start();
    setenv("LS_COM0", sim.slave_path().c_str(), 1);
    ls_dev *dev = com_open(0);
    ASSERT_NE(dev, nullptr);
    tgm_buffer tx, rx;
    tgm_tx_init(&tx, TGM_START_HOST);
    tgm_begin_u32(&tx, 0xBF, 0);
    tgm_add_byte(&tx, 1);
    tgm_finish(&tx);
    // The length byte counts the command and payload; start, length and checksum make the frame
    // length + 3 bytes.
    int len = tx.bytes[TGM_LEN];
    ASSERT_EQ(to_hex(&tx.bytes[TGM_START], size_t(len) + 3), kInfoRequest);
    ASSERT_EQ(ls_write(dev, &tx.bytes[TGM_START], len + 3), len + 3);
    int rc = TGM_TIMEOUT;
    // A time-out is retried up to 50 times, so a late answer is still read.
    for (int i = 0; i < 50 && rc == TGM_TIMEOUT; ++i)
      rc = ls_read_telegram(dev, &rx);
    // The result is the answer's length byte, 0x16 as in kInfoAnswer.
    ASSERT_EQ(rc, 0x16) << "echo " << echo;
    EXPECT_EQ(rx.bytes[TGM_START], TGM_START_WRENCH);
    EXPECT_EQ(rx.bytes[TGM_CMD], 0xBF);
    EXPECT_EQ(rx.bytes[TGM_PAYLOAD + 0], 1) << "firmware";
    EXPECT_EQ(rx.bytes[TGM_PAYLOAD + 1], 21) << "KESTRO Q87";
    // The serial sits after mode and ten more bytes of the payload, low byte first.
    EXPECT_EQ(wsim::get_u32(&rx.bytes[TGM_PAYLOAD + 11]), 123456789u);
    ls_close(dev);
    sim.stop();
  }
}

TEST(WrenchSimLine, ComTransportSeesEachLineFaultAsItsReceiveResult) {
  struct Case {
    const char *name;
    std::function<void(wsim::Knobs &)> set;
    int result; // of the first receive that is not a time-out
  } cases[] = {
      {"noise", [](wsim::Knobs &k) { k.noise = wsim::Selector::parse("*"); }, TGM_NOISE},
      {"checksum", [](wsim::Knobs &k) { k.bad_checksum = wsim::Selector::parse("*"); }, TGM_BAD_CHECKSUM},
      {"split", [](wsim::Knobs &k) { k.split = wsim::Selector::parse("*"); }, TGM_INCOMPLETE},
      {"bad length", [](wsim::Knobs &k) { k.raw_answers.push_back({wsim::Selector::parse("*"), {0xAE, 0x49}}); },
       TGM_BAD_LENGTH},
      {"pong", [](wsim::Knobs &k) { k.raw_answers.push_back({wsim::Selector::parse("*"), {0xF9}}); }, 1},
  };
  for (const Case &c : cases) {
    wsim::Options o;
    c.set(o.knobs);
    wsim::Simulator sim(wsim::WrenchState(), o);
    sim.start();
    setenv("LS_COM0", sim.slave_path().c_str(), 1);
    ls_dev *dev = com_open(0);
    ASSERT_NE(dev, nullptr);
    Bytes req = from_hex(kInfoRequest);
    ASSERT_EQ(ls_write(dev, req.data(), int(req.size())), int(req.size()));
    tgm_buffer rx;
    int rc = TGM_TIMEOUT;
    for (int i = 0; i < 50 && rc == TGM_TIMEOUT; ++i)
      rc = ls_read_telegram(dev, &rx);
    EXPECT_EQ(rc, c.result) << c.name;
    ls_close(dev);
  }
}

TEST(WrenchSimLine, LineFaultsReachTheHostAsSet) {
  struct Case {
    const char *name;
    std::function<void(wsim::Knobs &)> set;
    std::string wire;
  } cases[] = {
      {"plain", [](wsim::Knobs &) {}, kInfoAnswer},
      {"echo", [](wsim::Knobs &k) { k.echo = true; }, std::string(kInfoRequest) + " " + kInfoAnswer},
      {"noise", [](wsim::Knobs &k) { k.noise = wsim::Selector::parse("BF"); }, std::string("55 ") + kInfoAnswer},
      {"checksum", [](wsim::Knobs &k) { k.bad_checksum = wsim::Selector::parse("*"); },
       std::string(kInfoAnswer).substr(0, 72) + "EC"},
      {"drop", [](wsim::Knobs &k) { k.drop = wsim::Selector::parse("BF#1"); }, ""},
      {"twice", [](wsim::Knobs &k) { k.twice = wsim::Selector::parse("BF#1"); },
       std::string(kInfoAnswer) + " " + kInfoAnswer},
      {"three times", [](wsim::Knobs &k) { k.thrice = wsim::Selector::parse("BF#1"); },
       std::string(kInfoAnswer) + " " + kInfoAnswer + " " + kInfoAnswer},
      {"not this one", [](wsim::Knobs &k) { k.drop = wsim::Selector::parse("BF#2"); }, kInfoAnswer},
      {"raw", [](wsim::Knobs &k) { k.raw_answers.push_back({wsim::Selector::parse("BF"), {0xF9}}); }, "F9"},
  };
  for (const Case &c : cases) {
    wsim::Options o;
    c.set(o.knobs);
    wsim::Simulator sim(wsim::WrenchState(), o);
    sim.start();
    HostLine host(sim.slave_path());
    ASSERT_TRUE(host.ok());
    EXPECT_EQ(host.ask(from_hex(kInfoRequest)), c.wire) << c.name;
  }
}

TEST(WrenchSimLine, DelayedAndSplitAnswersKeepTheirGap) {
  TempDir dir;
  wsim::Options o;
  o.transcript_path = dir.file("transcript");
  o.knobs.delay = wsim::Selector::parse("BF#1");
  o.knobs.delay_ms = 80;
  o.knobs.split = wsim::Selector::parse("BF#2");
  o.knobs.split_pause_ms = 80;
  wsim::Simulator sim(wsim::WrenchState(), o);
  sim.start();
  HostLine host(sim.slave_path());
  EXPECT_EQ(host.ask(from_hex(kInfoRequest)), kInfoAnswer);
  // The longer quiet time lets receive wait through the 80 ms pause between the two parts.
  EXPECT_EQ(host.ask(from_hex(kInfoRequest), 500), kInfoAnswer) << "both parts arrive";
  sim.stop();
  // The gaps as the simulator made them (a busy machine can only make them longer): each
  // is longer than the host's read time-out.
  std::vector<wsim::TranscriptEntry> line;
  for (const wsim::TranscriptEntry &e : wsim::read_transcript(dir.file("transcript")))
    if (e.direction != "--")
      line.push_back(e);
  ASSERT_EQ(line.size(), 5u) << "request, late answer, request, two parts";
  EXPECT_GE(line[1].ms - line[0].ms, 80);
  EXPECT_EQ(line[3].remark, "first part");
  // The first part holds 12 of the answer's 25 bytes.
  EXPECT_EQ(line[3].bytes.size(), 12u);
  EXPECT_GE(line[4].ms - line[3].ms, 80);
}

// The copy comes only once the next request has come, just before that one's answer.
TEST(WrenchSimLine, LateCopyFollowsTheNextRequest) {
  wsim::Options o;
  o.knobs.late_copy = wsim::Selector::parse("BF#1");
  wsim::Simulator sim(wsim::WrenchState(), o);
  sim.start();
  HostLine host(sim.slave_path());
  ASSERT_TRUE(host.ok());
  EXPECT_EQ(host.ask(from_hex(kInfoRequest)), kInfoAnswer);
  // The copy of the first answer comes ahead of the second request's own answer.
  EXPECT_EQ(host.ask(from_hex(kInfoRequest)), std::string(kInfoAnswer) + " " + kInfoAnswer);
  EXPECT_EQ(host.ask(from_hex(kInfoRequest)), kInfoAnswer);
}

// A line that never goes quiet: the chatter begins with the answer picked (or at once), comes at its
// pace between whole answers, and ends when its time is over.
TEST(WrenchSimLine, ChatterComesAtItsPaceBetweenWholeAnswersUntilItsEnd) {
  struct Case {
    const char *name;
    const char *bytes;
    const char *from;  // nullptr: at once
    unsigned every_ms, for_ms, baud;
  } cases[] = {
      {"an answer from the second request on", "AE 02 C3 FF 72", "BF#2", 10, 300, 0},
      {"noise bytes at once", "55", nullptr, 10, 300, 0},
      {"paced by a slow line", "AE 02 C3 FF 72", "BF#2", 10, 300, 2400},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    wsim::Options o;
    o.transcript_path = dir.file("transcript");
    o.knobs.chatter = from_hex(c.bytes);
    if (c.from)
      o.knobs.chatter_from = wsim::Selector::parse(c.from);
    o.knobs.chatter_every_ms = c.every_ms;
    o.knobs.chatter_for_ms = c.for_ms;
    o.knobs.baud = c.baud;
    wsim::Simulator sim(wsim::WrenchState(), o);
    sim.start();
    HostLine host(sim.slave_path());
    ASSERT_TRUE(host.ok());
    if (c.from) {
      // BF#1 is answered alone. BF#2 is then sent without reading, so the chatter starts there,
      // and BF#3 follows below.
      EXPECT_EQ(host.ask(from_hex(kInfoRequest), 50, 1000), kInfoAnswer) << "no chatter before its request";
      host.send(from_hex(kInfoRequest));
    }
    // The answer comes whole amid the chatter, which ends with its time.
    host.send(from_hex(kInfoRequest));
    // Chatter every 10 ms keeps the line from going quiet for 150 ms until its time is over; the
    // 5000 ms limit bounds that.
    const std::string wire = to_hex(host.receive(150, 5000));
    EXPECT_NE(wire.find(kInfoAnswer), std::string::npos) << wire;
    sim.stop();
    std::vector<wsim::TranscriptEntry> chatter;
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(dir.file("transcript")))
      if (e.direction == "W>H" && e.remark == "chatter")
        chatter.push_back(e);
    ASSERT_GE(chatter.size(), 2u);
    // At most for_ms / every_ms = 300 / 10 = 30 chatter telegrams fit into its time.
    EXPECT_LE(chatter.size(), c.for_ms / c.every_ms) << "ended with its time";
    // The wire's time for a telegram at the slow line's pace, else the knob's pace.
    const long gap = c.baud ? long(5 * 10 * 1000 / c.baud) : long(c.every_ms);
    for (std::size_t i = 0; i < chatter.size(); ++i) {
      EXPECT_EQ(to_hex(chatter[i].bytes), c.bytes);
      if (i > 0) {
        EXPECT_GE(chatter[i].ms - chatter[i - 1].ms, gap - 1);
      }
    }
  }
}

// The chatter of every command goes through the command bytes in turn, each a whole telegram of the
// wrench with its checksum and a payload of varying length, some too long for the host; random
// chatter is bytes of varying count. The same seed makes the same chatter.
TEST(WrenchSimLine, ChatterOfEveryCommandAndOfRandomBytesFollowsItsSeed) {
  const auto chatter_of = [](wsim::ChatterKind kind, unsigned seed) {
    TempDir dir;
    wsim::Options o;
    o.transcript_path = dir.file("transcript");
    o.knobs.chatter_kind = kind;
    o.knobs.chatter_seed = seed;
    o.knobs.chatter_every_ms = 1;
    o.knobs.chatter_for_ms = 2000;
    wsim::Simulator sim(wsim::WrenchState(), o);
    sim.start();
    HostLine host(sim.slave_path());
    EXPECT_TRUE(host.ok());
    // The quiet time only passes once the chatter has ended.
    host.receive(300, 8000);  // the line read until the chatter ended
    sim.stop();
    std::vector<Bytes> chatter;
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(dir.file("transcript")))
      if (e.direction == "W>H" && e.remark == "chatter") chatter.push_back(e.bytes);
    return chatter;
  };

  const std::vector<Bytes> telegrams = chatter_of(wsim::ChatterKind::EveryCommand, 1);
  // More than 256 telegrams, so the command byte wraps around and starts again at 0.
  ASSERT_GE(telegrams.size(), 260u) << "past the last command byte";
  size_t longest = 0, shortest = ~size_t(0), too_long = 0;
  for (size_t i = 0; i < telegrams.size(); ++i) {
    const Bytes &t = telegrams[i];
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0], 0xAE);
    // uint8_t(i) wraps the same way, so telegram 256 is expected to carry command 0.
    EXPECT_EQ(t[2], uint8_t(i)) << "command bytes in turn";
    ASSERT_EQ(t.size(), size_t(t[1]) + 3) << "the length byte counts the command and the payload";
    // The last byte must match telegram_checksum over start, length, command and payload.
    EXPECT_EQ(t.back(), wsim::telegram_checksum(t[0], t[1], t[2], t.data() + 3, t.size() - 4));
    longest = std::max(longest, t.size() - 4);
    shortest = std::min(shortest, t.size() - 4);
    // Lengths above 72 are too long for the host's reader.
    too_long += t[1] > 72;
  }
  EXPECT_TRUE(shortest < 10 && longest > 71) << shortest << " to " << longest;
  EXPECT_GT(too_long, 0u);

  const std::vector<Bytes> random = chatter_of(wsim::ChatterKind::RandomBytes, 1);
  ASSERT_GE(random.size(), 20u);
  std::set<size_t> counts;
  std::set<uint8_t> values;
  for (const Bytes &b : random) {
    EXPECT_GE(b.size(), 1u);
    EXPECT_LE(b.size(), 32u);
    counts.insert(b.size());
    values.insert(b.begin(), b.end());
  }
  EXPECT_GT(counts.size(), 10u);
  // More than 200 distinct values show the random bytes spread across the byte range.
  EXPECT_GT(values.size(), 200u);

  // Another run of the same seed: the same chatter, as far as both came.
  const std::vector<Bytes> again = chatter_of(wsim::ChatterKind::RandomBytes, 1);
  // How many chatter entries a run gets depends on timing, so only the shared prefix is compared.
  const size_t both = std::min(random.size(), again.size());
  EXPECT_TRUE(std::equal(random.begin(), random.begin() + long(both), again.begin()));
  const std::vector<Bytes> other = chatter_of(wsim::ChatterKind::RandomBytes, 2);
  EXPECT_NE(other.front(), random.front());
}

TEST(WrenchSimLine, PacedOutputTakesTheWiresTime) {
  wsim::Options o;
  o.knobs.baud = 2400; // 240 bytes a second
  // A raw image of 60 bytes of 01, read in one answer.
  wsim::Simulator sim(wsim::parse_description("[image]\nraw = " + to_hex(Bytes(60, 0x01)) + "\n"), o);
  sim.start();
  HostLine host(sim.slave_path());
  auto t0 = steady_clock::now();
  // The answer is 3 + 60 + 1 = 64 bytes, written as 64 * 3 - 1 hex characters.
  EXPECT_EQ(host.ask(request(0x12, "00 00"), 600).size(), (3 + 60 + 1) * 3 - 1);
  // At 240 bytes a second, 64 bytes take 64000 / 240 = 266 ms.
  EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - t0).count(), 64 * 1000 / 240);
}

// The host's telegram crosses the line too: a long request takes its time before the wrench can
// answer it, however quickly the pseudo-terminal handed it over.
TEST(WrenchSimLine, PacedRequestTakesTheWiresTimeBeforeItIsAnswered) {
  TempDir dir;
  wsim::Options o;
  o.transcript_path = dir.file("transcript");
  o.knobs.baud = 2400;  // 4.17 ms a byte
  wsim::Simulator sim(wsim::WrenchState(), o);
  sim.start();
  HostLine host(sim.slave_path());
  // Serial plus 64 bytes makes a 68-byte payload; with start, length, command and checksum that is
  // the 72 bytes checked below.
  EXPECT_EQ(host.ask(request(0x23, to_hex(Bytes(64, 0x00))), 600), "AE 01 23 D2");
  sim.stop();
  std::vector<wsim::TranscriptEntry> line;
  for (const wsim::TranscriptEntry &e : wsim::read_transcript(dir.file("transcript")))
    if (e.direction != "--")
      line.push_back(e);
  ASSERT_EQ(line.size(), 2u);
  ASSERT_EQ(line[0].bytes.size(), 72u);
  // 72 bytes in, 4 bytes out: 317 ms on the line (a busy machine can only make it longer).
  EXPECT_GE(line[1].ms - line[0].ms, (72 + 4) * 10 * 1000 / 2400 - 1);
}

TEST(WrenchSimLine, BrokenHostInputIsSkipped) {
  TempDir dir;
  wsim::Options o;
  o.transcript_path = dir.file("transcript");
  wsim::Simulator sim(wsim::WrenchState(), o);
  sim.start();
  HostLine host(sim.slave_path());
  host.send(from_hex("AB 06 BF 00"));                         // given up half-way ...
  // The pause lets the half telegram be dropped before the next bytes come, so the transcript
  // reports it as its own entry.
  std::this_thread::sleep_for(milliseconds(250));
  EXPECT_EQ(host.ask(from_hex(std::string("55 ") + kInfoRequest)), kInfoAnswer); // ... noise, then whole
  // A request with a bad checksum gets no answer, so the host reads nothing.
  EXPECT_EQ(host.ask(from_hex("AB 06 BF 00 00 00 00 01 72")), "") << "bad checksum: no answer";
  sim.stop();
  // Read back as entries: the conversation in order, with the faults as remarks.
  std::vector<std::string> seen;
  for (const wsim::TranscriptEntry &e : wsim::read_transcript(dir.file("transcript")))
    seen.push_back(e.direction + " " + to_hex(e.bytes) + (e.remark.empty() ? "" : " (" + e.remark + ")"));
  ASSERT_EQ(seen.size(), 6u);
  // The first entry is a "--" line, not line traffic.
  EXPECT_EQ(seen[0].rfind("-- ", 0), 0u);
  EXPECT_EQ(seen[1], "H>W AB 06 BF 00 (incomplete, dropped)");
  EXPECT_EQ(seen[2], "H>W 55 (noise)");
  EXPECT_EQ(seen[3], std::string("H>W ") + kInfoRequest);
  EXPECT_EQ(seen[4], std::string("W>H ") + kInfoAnswer);
  EXPECT_EQ(seen[5], "H>W AB 06 BF 00 00 00 00 01 72 (checksum error, not answered)");
}

TEST(WrenchSimLine, WholeMemoryReadsBackChunkByChunk) {
  const char *src = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(src, nullptr) << "tests run with NORVANE_SOURCE_DIR set";
  wsim::WrenchState example = wsim::load_description(std::string(src) + "/tools/wrench-sim/examples/kestro_q87.wsim");
  for (wsim::ReadSize size : {wsim::ReadSize::Max71, wsim::ReadSize::Max62, wsim::ReadSize::OneChunk}) {
    wsim::Options o;
    o.knobs.read_size = size;
    wsim::Simulator sim(example, o);
    sim.start();
    HostLine host(sim.slave_path());
    Bytes memory;
    // The guard stops the loop after 100 reads if the end never comes.
    for (int guard = 0; guard < 100; ++guard) {
      // The address is the number of bytes read so far, low byte first, so each read continues
      // where the last answer ended.
      Bytes answer = from_hex(host.ask(request(0x12, to_hex(Bytes{uint8_t(memory.size()), uint8_t(memory.size() >> 8)})), 50));
      ASSERT_GE(answer.size(), 4u);
      ASSERT_EQ(answer[0], 0xAE);
      // The length byte counts the command, so at most 62 data bytes make 63 and at most 71 make
      // 72.
      ASSERT_LE(answer[1], size == wsim::ReadSize::Max62 ? 63 : 72);
      // Length 1 is the command alone: no more data, the end of memory.
      if (answer[1] == 1)
        break;
      // Start, length and command in front and the checksum at the end are cut away.
      Bytes data(answer.begin() + 3, answer.end() - 1);
      ASSERT_TRUE(wsim::whole_chunks(data.data(), data.size()));
      memory.insert(memory.end(), data.begin(), data.end());
    }
    EXPECT_EQ(memory, example.image);
  }
}

TEST(WrenchSimLine, PulledCableDropsTheUnfinishedWriteAndTheWrenchComesBackUnderItsLink) {
  TempDir dir;
  wsim::Options o;
  o.link_path = dir.file("q87");
  // The second 0x14 request, the write sent below without waiting for its answer, makes the wrench
  // vanish for 300 ms.
  o.knobs.vanish = wsim::Selector::parse("14#2");
  o.knobs.vanish_ms = 300;
  wsim::WrenchState initial = wsim::parse_description("[image]\nraw = 85 04 01 00\n");
  wsim::Simulator sim(initial, o);
  sim.start();
  {
    // The block closes the first line before the link is opened again.
    HostLine host(o.link_path);
    ASSERT_TRUE(host.ok());
    EXPECT_EQ(host.ask(request(0x0F)), "AE 01 0F BE");
    EXPECT_EQ(host.ask(request(0x14, "00 00 83 06 00 F1 53 65")), "AE 02 14 00 C4");
    host.send(request(0x14, "06 00 85 04 01 00"));
    EXPECT_TRUE(host.hung_up(1000)) << "the host sees the device go away";
  }
  ASSERT_TRUE(wait_for_path(o.link_path, 3000));
  HostLine again(o.link_path);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.ask(from_hex(kInfoRequest)), kInfoAnswer);
  EXPECT_EQ(again.ask(request(0x16)), "AE 01 16 C5");
  // The first write was never committed and the vanish dropped it, so the commit keeps the initial
  // image.
  EXPECT_EQ(to_hex(sim.state().image), "85 04 01 00") << "the old image stays";
}

TEST(WrenchSimLine, WrenchComesBackOnceItsLinkCanBeMadeAgain) {
  TempDir dir;
  const std::string folder = dir.file("ports");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  wsim::Options o;
  o.link_path = folder + "/q87";
  wsim::Simulator sim(wsim::WrenchState(), o);
  sim.start();
  sim.vanish(500);
  // Waits up to a second for the link to go.
  for (int i = 0; i < 100 && access(o.link_path.c_str(), F_OK) == 0; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  // rmdir only succeeds on an empty folder, so this also shows the link is gone.
  ASSERT_EQ(rmdir(folder.c_str()), 0) << "the link goes while the wrench is away";
  // 800 ms is longer than the 500 ms vanish, so the wrench tries to come back while the folder is
  // missing.
  std::this_thread::sleep_for(milliseconds(800)); // its first attempts to come back fail
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_TRUE(wait_for_path(o.link_path, 3000));
  HostLine host(o.link_path);
  EXPECT_EQ(host.ask(from_hex(kInfoRequest)), kInfoAnswer);
}

// A restart waits for the host to take the answer before the line closes: bytes just written
// count at once, not only after the kernel has passed them on to the terminal.
TEST(WrenchSimLine, AnswerNotYetTakenByTheHostIsCountedAtOnce) {
  wsim::Pty pty;
  pty.open();
  HostLine host(pty.slave_path());
  ASSERT_TRUE(host.ok());
  const Bytes answer = from_hex("AE 01 16 C5");
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(::write(pty.master(), answer.data(), answer.size()), ssize_t(answer.size()));
    // The four bytes count as unread straight after the write, before the host reads them.
    EXPECT_EQ(pty.unread_by_host(), 4);
    EXPECT_EQ(host.receive(20), answer);
    EXPECT_EQ(pty.unread_by_host(), 0);
  }
}

TEST(WrenchSimLine, RestartEndsAsTheRebootKnobSays) {
  const long reboot_ms = 200;
  for (wsim::Reboot mode : {wsim::Reboot::Vanish, wsim::Reboot::Silent, wsim::Reboot::Stay}) {
    TempDir dir;
    wsim::Options o;
    o.link_path = dir.file("q87");
    o.knobs.reboot = mode;
    o.knobs.reboot_ms = unsigned(reboot_ms);
    wsim::Simulator sim(wsim::WrenchState(), o);
    sim.start();
    HostLine host(o.link_path);
    EXPECT_EQ(host.ask(request(0x0F), 50), "AE 01 0F BE");
    EXPECT_EQ(host.ask(request(0x14, "00 00 85 04 01 00"), 50), "AE 02 14 00 C4");
    // The restart cannot begin before its request goes out.
    const auto asked = steady_clock::now();
    EXPECT_EQ(host.ask(request(0x16), 50), "AE 01 16 C5") << "the host gets the answer before the restart";
    EXPECT_EQ(to_hex(sim.state().image), "85 04 01 00");
    // A C3 request with FF 00 gets the short answer also seen in the engine test.
    Bytes idle = request(0xC3, "FF 00");
    const char *const idle_answer = "AE 02 C3 FF 72";
    switch (mode) {
    case wsim::Reboot::Stay:
      EXPECT_EQ(host.ask(idle, 50), idle_answer);
      break;
    case wsim::Reboot::Silent: {
      // A first-byte wait of only 50 ms, so a silent wrench is found quickly.
      EXPECT_EQ(host.ask(idle, 20, 50), "") << "silent while restarting";
      std::string answer;
      while (answer.empty() && steady_clock::now() - asked < milliseconds(3000))
        answer = host.ask(idle, 20, 20);
      EXPECT_EQ(answer, idle_answer);
      EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - asked).count(), reboot_ms)
          << "silent for the whole restart";
      break;
    }
    case wsim::Reboot::Vanish: {
      // In Vanish mode the host's end is hung up and the link comes back after the restart.
      EXPECT_TRUE(host.hung_up(1500));
      ASSERT_TRUE(wait_for_path(o.link_path, 3000));
      EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - asked).count(), reboot_ms)
          << "away for the whole restart";
      HostLine again(o.link_path);
      EXPECT_EQ(again.ask(idle, 50), idle_answer);
      break;
    }
    }
  }
}

TEST(WrenchSimLine, DumpsHoldWhatArrived) {
  TempDir dir;
  wsim::Options o;
  o.dump_path = dir.file("state.wsim");
  o.dump_image_path = dir.file("image.bin");
  o.dump_language_path = dir.file("language.bin");
  o.knobs.reboot = wsim::Reboot::Stay;
  {
    wsim::Simulator sim(wsim::WrenchState(), o);
    sim.start();
    HostLine host(sim.slave_path());
    EXPECT_EQ(host.ask(request(0x15, "00 01")), "AE 03 15 00 00 C6");
    // Three header bytes and the 60-byte datagram make a 63-byte payload; the whole answer is 67
    // bytes, written as 200 hex characters.
    EXPECT_EQ(host.ask(request(0x15, "01 " + to_hex(Bytes(60, 0x42))), 50).size(), (3 + 63 + 1) * 3 - 1);
    EXPECT_EQ(host.ask(request(0x15, "03 00 08 00 20 45 4E 00 00")), "AE 03 15 03 00 C9");
    host.ask(request(0x0F));
    host.ask(request(0x14, "00 00 85 04 01 00 83 06 00 F1 53 65"));
    host.ask(request(0x7B));
    host.ask(request(0xDE, "01"));
  } // the simulator ends here and writes its dumps
  // The image dump holds the raw bytes committed by 0x7B.
  EXPECT_EQ(read_file(dir.file("image.bin")), std::string("\x85\x04\x01\x00\x83\x06\x00\xF1\x53\x65", 10));
  EXPECT_EQ(read_file(dir.file("language.bin")), std::string(60, 0x42));
  wsim::WrenchState dumped = wsim::load_description(dir.file("state.wsim"));
  EXPECT_EQ(to_hex(dumped.image), "85 04 01 00 83 06 00 F1 53 65");
  // The language comes from header bytes 45 4E, which the test expects as "EN".
  EXPECT_EQ(dumped.language, "EN");
  // Set by the DE 01 request above.
  EXPECT_EQ(dumped.lock, 1);
  EXPECT_EQ(dumped.language_data, Bytes(60, 0x42));
}
