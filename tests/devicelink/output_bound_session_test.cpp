// Whatever the line sends, the program's standard output and error together follow the time that
// passes, not the telegrams nor their kinds: chatter of every kind, from every millisecond to every
// two seconds, while the wrench is idle or read, at full speed and at the wrench's 57600 baud.
#include "corvan_session.h"
#include "devicelink/line_chatter.h"
#include "devicelink/libserial_common.h"
#include "devicelink/repeat_log.h"
#include "tools/wrench-sim/wsim_transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using corvan_test::Session;

// What the program may write a minute, both streams together.
constexpr double bytes_a_minute = 64 * 1024;

using Phase = corvan_test::ChatterPhase;

struct Flood {
  const char *name;
  corvan_test::LineChatter chatter;
  const char *first;  // a line the chatter brings, told in full at least once
};

void PrintTo(const Flood &f, std::ostream *out) { *out << f.name; }

const wsim::Bytes pong = corvan_test::pong_telegram();
const wsim::Bytes firmware_start = corvan_test::firmware_start_telegram();

class FloodedLine : public testing::TestWithParam<Flood> {};

// Ten seconds of chatter from the third memory request, or from the first idle poll after the
// read. The bound follows the time from the program's start; beyond it, the first lines of each kind
// the logs told, which the program's budget tells once whatever its window.
TEST_P(FloodedLine, KeepsTheOutputWithinItsShareOfTheTimeThatPassed) {
  const Flood &f = GetParam();
  constexpr unsigned chatter_ms = 10000;
  const wsim::Knobs knobs = corvan_test::chatter_knobs(f.chatter, chatter_ms);

  repeat_forget_all(program_budget());
  com_forget_open_results();
  bool began = false;
  double elapsed_s = 0;
  std::size_t first_lines = 0;
  long chatter_sent = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    const auto start = std::chrono::steady_clock::now();
    Session s(corvan_test::kestro(corvan_test::many_fasteners(40)), knobs);
    // The program's clock is the real one, in whole seconds, and the link is stepped as the idle
    // handler steps it: only when its poll is due. (The session's own stepping turns the clock on
    // where the handler would wait; here the wait takes its time, as in the program.)
    auto synced = start;
    const auto run = [&](double seconds, const std::function<bool()> &done) {
      const auto limit = start + std::chrono::duration<double>(elapsed_s + seconds);
      for (;;) {
        const auto now = std::chrono::steady_clock::now();
        for (; now - synced >= std::chrono::seconds(1); synced += std::chrono::seconds(1)) s.clock.pass(1);
        elapsed_s = std::chrono::duration<double>(now - start).count();
        if (done()) return true;
        if (now >= limit) return false;
        if (s.conversation->poll_due())
          lsm_poll(&s.conversation->ctx);
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    began = run(30, [&] { return s.transcript().find("chatter begins") != std::string::npos; });
    run(chatter_ms / 1000.0 + 1, [] { return false; });
    first_lines = program_budget().allowance_used;
    s.end_program();  // what was not told yet is told at the end
    elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(s.transcript_path()))
      chatter_sent += e.direction == "W>H" && e.remark == "chatter";
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(began) << err;
  SCOPED_TRACE(std::to_string(chatter_sent) + " chatter telegrams in " + std::to_string(elapsed_s) + " s, " +
               std::to_string(out.size() + err.size()) + " bytes written, " + std::to_string(first_lines) +
               " of them first lines");
  // Fewer than were due: while the program waits for its poll, the line's buffer fills and the wrench
  // waits to send.
  ASSERT_GE(chatter_sent, std::max(1L, long(chatter_ms / f.chatter.every_ms / 100))) << "the chatter came";

  const std::string both = out + err;
  const std::string shown = out.substr(0, 6000) + "\n" + err.substr(0, 6000);
  EXPECT_LE(double(both.size()), bytes_a_minute * elapsed_s / 60 + double(first_lines)) << shown;
  // The first line of the chatter's kind stays for a bug report.
  EXPECT_NE(both.find(std::string(f.first) + "\n"), std::string::npos) << shown;
}

constexpr wsim::ChatterKind telegram = wsim::ChatterKind::Bytes, every_command = wsim::ChatterKind::EveryCommand,
                            random_bytes = wsim::ChatterKind::RandomBytes;

INSTANTIATE_TEST_SUITE_P(
    Chatter, FloodedLine,
    testing::Values(
        Flood{"pong_idle_full_speed_every_5ms", {telegram, pong, 5, Phase::idle, 0}, "Unbekannte Antwort"},
        Flood{"pong_read_57600_every_20ms", {telegram, pong, 20, Phase::read, 57600}, "Unbekannte Antwort"},
        Flood{"pong_idle_57600_every_1ms", {telegram, pong, 1, Phase::idle, 57600}, "Unbekannte Antwort"},
        Flood{"pong_read_full_speed_every_1ms", {telegram, pong, 1, Phase::read, 0}, "Unbekannte Antwort"},
        Flood{"every_command_read_57600_every_2s", {every_command, {}, 2000, Phase::read, 57600},
              "Unrecognized Answer"},
        Flood{"every_command_idle_full_speed_every_300ms", {every_command, {}, 300, Phase::idle, 0},
              "Unrecognized Answer"},
        Flood{"every_command_idle_57600_every_20ms", {every_command, {}, 20, Phase::idle, 57600},
              "Unrecognized Answer"},
        Flood{"every_command_read_full_speed_every_1ms", {every_command, {}, 1, Phase::read, 0}, "Unrecognized Answer"},
        Flood{"random_bytes_read_full_speed_every_1ms", {random_bytes, {}, 1, Phase::read, 0}, "noise"},
        Flood{"random_bytes_idle_57600_every_5ms", {random_bytes, {}, 5, Phase::idle, 57600}, "noise"},
        Flood{"random_bytes_idle_full_speed_every_300ms", {random_bytes, {}, 300, Phase::idle, 0}, "noise"},
        Flood{"random_bytes_read_57600_every_2s", {random_bytes, {}, 2000, Phase::read, 57600}, "noise"},
        Flood{"restart_idle_full_speed_every_1ms", {telegram, firmware_start, 1, Phase::idle, 0}, "disconnected"},
        Flood{"restart_read_57600_every_20ms", {telegram, firmware_start, 20, Phase::read, 57600}, "disconnected"},
        Flood{"restart_read_full_speed_every_300ms", {telegram, firmware_start, 300, Phase::read, 0}, "disconnected"},
        Flood{"restart_idle_57600_every_2s", {telegram, firmware_start, 2000, Phase::idle, 57600}, "disconnected"}),
    [](const testing::TestParamInfo<Flood> &info) { return std::string(info.param.name); });

}  // namespace
