// Whatever the line sends, the built program's standard output and error together follow the time
// that passes: started in a temporary run directory against the simulated wrench, with chatter that
// makes the window react (answers that make the link start again, so that the window loses the
// wrench, finds it, reads it and fills its pages again; every command byte; the link's pong), idle
// and during a read, at full speed and at the wrench's 57600 baud. What it wrote stays within what
// its one budget allows for its lifetime beyond the first line of each kind, under 64 kB a minute,
// and the first line of each kind is there for a bug report.

#include "Misc/repeat_log.h"
#include "devicelink/corvan_session.h"
#include "devicelink/line_chatter.h"
#include "tools/wrench-sim/wsim_transcript.h"
#include "window_work_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "program_black_box.h"

namespace {

using Phase = corvan_test::ChatterPhase;

struct Chatter {
  const char *name;
  corvan_test::LineChatter chatter;
  std::vector<const char *> first;  // lines the chatter brings, told in full at least once
};

void PrintTo(const Chatter &c, std::ostream *out) { *out << c.name; }

// What the program wrote, both streams: its bytes, and those of the first line of each kind (a
// line's first appearance, neither a count nor a count of held lines).
struct Written {
  std::size_t bytes = 0, first_bytes = 0;
  explicit Written(const std::vector<std::string> &streams) {
    const std::regex count(R"(.* \(\d+ more times? in (under 1|\d+) s\))");
    const std::regex held(R"(\d+ more lines? of \d+ kinds? in (under 1|\d+) s)");
    std::set<std::string> seen;
    for (const std::string &text : streams) {
      bytes += text.size();
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);)
        if (!std::regex_match(line, count) && !std::regex_match(line, held) && seen.insert(line).second)
          first_bytes += line.size() + 1;
    }
  }
};

bool has_line(const std::string &text, const std::string &begin) {
  return text.compare(0, begin.size(), begin) == 0 || text.find("\n" + begin) != std::string::npos;
}

class FloodedProgram : public ProgramBlackBox, public testing::WithParamInterface<Chatter> {
 protected:
  // A database of the current schema, as a first start leaves it.
  void make_schema() {
    ASSERT_EQ(open_main_database(dir + "/norvane.db"), "");
    WindowWorkDir::create_schema();
    dbclose();
  }
  // The user closes the window, answering with Return each box the chatter brought up; the exit code,
  // -1 when the program did not end within the bound.
  int close_program(const std::string &main) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound);
    bool asked = false;
    while (std::chrono::steady_clock::now() < end) {
      for (const std::string &id : shown_windows())
        if (command_output("xdotool getwindowname " + id + " 2>/dev/null").empty()) press(id, "Return");
      if (!asked) close_window(main);
      asked = true;
      const int code = wait_exit(1000);
      if (code != -1) return code;
    }
    return -1;
  }
};

// Ten seconds of chatter from the third memory request, or from the first idle poll after the read.
TEST_P(FloodedProgram, KeepsItsOutputWithinItsBudgetAndTheFirstLineOfEachKind) {
  const Chatter &c = GetParam();
  constexpr unsigned chatter_ms = 10000;
  corvan_test::Session wrench_line(corvan_test::kestro(corvan_test::many_fasteners(40)),
                                   corvan_test::chatter_knobs(c.chatter, chatter_ms));
  wrench_line.end_program();  // the port is the program's
  wrench = wrench_line.port();
  make_schema();
  if (HasFatalFailure()) return;

  const auto started = std::chrono::steady_clock::now();
  start();
  const std::string main = window("^Norvane 1\\.2\\.4$");
  ASSERT_FALSE(main.empty()) << read_file(dir + "/err");
  ASSERT_TRUE(gui::wait_until([&] { return wrench_line.transcript().find("chatter begins") != std::string::npos; },
                              bound))
      << wrench_line.transcript();
  // The chatter's time is the measurement itself, and a second more for the program to answer it.
  std::this_thread::sleep_for(std::chrono::milliseconds(chatter_ms + 1000));
  ASSERT_EQ(close_program(main), 0) << read_file(dir + "/err");
  const double elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const std::string out = read_file(dir + "/out"), err = read_file(dir + "/err");
  const Written written({out, err});
  long chatter_sent = 0;
  for (const wsim::TranscriptEntry &e : wsim::read_transcript(wrench_line.transcript_path()))
    chatter_sent += e.direction == "W>H" && e.remark == "chatter";
  SCOPED_TRACE(std::to_string(chatter_sent) + " chatter telegrams, " + std::to_string(written.bytes) +
               " bytes written in " + std::to_string(elapsed_s) + " s, " + std::to_string(written.first_bytes) +
               " of them first lines");
  const std::string shown = out.substr(0, 8000) + "\n" + err.substr(0, 8000);
  ASSERT_GE(chatter_sent, std::max(1L, long(chatter_ms / c.chatter.every_ms / 100))) << "the chatter came";

  // A window tells at most the budget and one count of what it held back; the first lines of new
  // kinds come out of one allowance over the program's life.
  const double windows = elapsed_s / repeat_budget::window_s + 2;
  const double held_count = 64;
  EXPECT_LE(double(written.bytes), double(written.first_bytes) + windows * (repeat_budget::default_budget + held_count))
      << "beyond the first line of each kind, no more than the budget\n" << shown;
  EXPECT_LE(double(written.first_bytes), repeat_budget::default_allowance + windows * repeat_budget::default_budget)
      << "first lines beyond the allowance within the budget\n" << shown;
  EXPECT_LE(double(written.bytes), 64 * 1024 * elapsed_s / 60 + repeat_budget::default_allowance) << shown;

  // The first line of each kind stays for a bug report: the program's start, the window's reaction
  // to the read, the chatter's own.
  for (const char *line : {"md5 calculated to:", "main load counter:", "firmware connected"})
    EXPECT_TRUE(has_line(out + err, line)) << line << "\n" << shown;
  for (const char *line : c.first) EXPECT_TRUE(has_line(out + err, line)) << line << "\n" << shown;
}

constexpr wsim::ChatterKind telegram = wsim::ChatterKind::Bytes, every_command = wsim::ChatterKind::EveryCommand;
const wsim::Bytes pong = corvan_test::pong_telegram();
const wsim::Bytes firmware_start = corvan_test::firmware_start_telegram();

INSTANTIATE_TEST_SUITE_P(
    Chatter, FloodedProgram,
    testing::Values(
        Chatter{"restart_idle_full_speed_every_300ms", {telegram, firmware_start, 300, Phase::idle, 0},
                {"disconnected"}},
        Chatter{"restart_read_57600_every_2s", {telegram, firmware_start, 2000, Phase::read, 57600}, {"disconnected"}},
        Chatter{"every_command_idle_57600_every_20ms", {every_command, {}, 20, Phase::idle, 57600},
                {"Unrecognized Answer"}},
        Chatter{"every_command_read_full_speed_every_5ms", {every_command, {}, 5, Phase::read, 0},
                {"Unrecognized Answer"}},
        Chatter{"pong_idle_full_speed_every_5ms", {telegram, pong, 5, Phase::idle, 0}, {"Unbekannte Antwort"}},
        Chatter{"pong_read_57600_every_20ms", {telegram, pong, 20, Phase::read, 57600}, {"Unbekannte Antwort"}}),
    [](const testing::TestParamInfo<Chatter> &info) { return std::string(info.param.name); });

}  // namespace
