#ifndef NORVANE_TESTS_DEVICELINK_CORVAN_SESSION_H
#define NORVANE_TESTS_DEVICELINK_CORVAN_SESSION_H

// A conversation with the simulated wrench over its pseudo-terminal, as the program holds it:
// the COM transport on the simulator's path, the conversation stepped like the main window's
// idle handler does, and a host that records every call the conversation makes. The PC's clock
// is a test clock, turned on where the idle handler would wait for the poll time.

#include "devicelink/CorvanStateMachine.h"
#include "devicelink/WrenchMemory.h"
#include "devicelink/test_clock.h"
#include "platform/mstime.h"
#include "error_box_recorder.h"
#include "temp_dir.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_frame.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace corvan_test {

// The program's own time: the milliseconds its idle handler spent stepping the link, and the moment
// of each write to the wrench in that time. A stretch without a request is judged in it, so that a
// machine busy elsewhere (the test between two steps, a simulator kept from the processor) does not
// count as the program's wait.
struct ProgramTime {
  uint64_t stepped_ms = 0;
  uint32_t step_began = 0;
  bool stepping = false;
  std::vector<uint64_t> writes;
  uint64_t now() const { return stepped_ms + (stepping ? ms_ticks() - step_began : 0); }
  // The longest stretch between writes (or the window's ends) within [from, to].
  uint64_t longest_silence(uint64_t from, uint64_t to) const {
    uint64_t last = from, longest = 0;
    for (uint64_t at : writes)
      if (at > from && at <= to) {
        longest = std::max(longest, at - last);
        last = at;
      }
    return std::max(longest, to - last);
  }
};

inline ProgramTime &program_time() {
  static ProgramTime t;
  return t;
}

// Notes every write to the device in the program's time.
inline void watch_writes(ls_dev *dev) {
  static const ls_functions *original = nullptr;
  static ls_functions noting{};
  if (!dev || dev->functions == &noting) return;
  original = dev->functions;
  noting = *original;
  noting.write = [](ls_dev *d, const unsigned char *bytes, int count) {
    program_time().writes.push_back(program_time().now());
    return original->write(d, bytes, count);
  };
  dev->functions = &noting;
}

// One step of the link as the idle handler takes it, timed in the program's time.
inline void timed_step(ProgramTime &t, lsm_context &ctx) {
  watch_writes(ctx.link->serdev);
  t.step_began = ms_ticks();
  t.stepping = true;
  lsm_poll(&ctx);
  t.stepping = false;
  t.stepped_ms += ms_ticks() - t.step_began;
}

// A telegram of the wrench, as the simulator's chatter sends it.
inline wsim::Bytes wrench_telegram(uint8_t command, wsim::Bytes payload) {
  wsim::Telegram t;
  t.command = command;
  t.payload = std::move(payload);
  return wsim::encode(t);
}

struct FakeHost : CorvanHost {
  std::vector<std::string> calls;
  UsageMode mode = UsageMode::standard;
  bool terminal = true;
  uint16_t chosen_language = CorvanHost::language_none;
  bool new_wrench_upload = false;
  std::function<void()> on_import;
  std::function<void()> on_refresh_messages;
  // The conversation's error boxes, noted as "error <text>".
  ErrorBoxRecorder boxes{[this](const std::string &text) { note("error " + text); }};

  void note(const std::string &call) { calls.push_back(call); }
  int count(const std::string &prefix) const {
    int n = 0;
    for (const auto &c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  bool called(const std::string &prefix) const { return count(prefix) > 0; }

  void set_status(const std::string &text, bool) override { note("set_status " + text); }
  void set_write_completed(bool c) override { note(std::string("set_write_completed ") + (c ? "1" : "0")); }
  void set_device_buttons_sensitive(bool s) override { note(std::string("buttons ") + (s ? "1" : "0")); }
  void report_lost_connection(bool transfer_cut) override {
    note(transfer_cut ? "lost connection during a transfer" : "lost connection");
  }
  void reset_device_page() override { note("reset_device_page"); }
  void show_connection_state() override { note("show_connection_state"); }
  void show_device_info() override { note("show_device_info"); }
  void show_load_counters() override { note("show_load_counters"); }
  void show_device_messages() override { note("show_device_messages"); }
  void refresh_messages() override {
    note("refresh_messages");
    if (on_refresh_messages) on_refresh_messages();
  }
  void import_device_data() override {
    note("import_device_data");
    if (on_import) on_import();
  }
  UsageMode get_mode() const override { return mode; }
  void show_lock_value(LockField field, const std::string &hex) override {
    note(std::string(field == lock_state_field ? "lock state " : field == lock_field ? "lock " : "unlock ") + hex);
  }
  uint16_t chosen_wrench_language() const override { return chosen_language; }
  bool check_new_wrench() override {
    note("check_new_wrench");
    return new_wrench_upload;
  }
  void progress_show(const std::string &markup, double) override { note("progress_show " + markup); }
  void progress_hide() override {}
  bool terminal_valid() const override { return terminal; }
  void device_connected() override { note("device_connected"); }
  void device_disconnected() override { note("device_disconnected"); }
};

// A simulated wrench, the conversation with it and the recording host.
class Session {
public:
  static constexpr uint8_t quick_idle_pause = 5;
  // The wait after the restart's answer.
  static constexpr int longest_wait_s = 3;
  explicit Session(const std::string &description, const wsim::Knobs &knobs = {}) {
    wsim::Options o;
    o.link_path = port();
    o.transcript_path = transcript_path();
    o.knobs = knobs;
    sim = std::make_unique<wsim::Simulator>(wsim::parse_description(description), o);
    sim->start();
    setenv("LS_IMPL", "serial", 1);
    setenv("LS_COM0", port().c_str(), 1);
    start_program();
  }
  ~Session() {
    if (testing::Test::HasFailure()) std::cerr << "transcript:\n" << transcript();
    end_program();
    sim->stop();
  }

  // The program ends at once, as a killed one does: nothing more goes to the wrench, which stays on
  // the line as it is, and the port is free for another program.
  void end_program() {
    if (!conversation) return;
    // The program keeps its link for good; a test gives it back.
    tgm_link *link = conversation->link;
    conversation.reset();
    tgm_link_delete(link);
  }
  // A new run of the program on the wrench's port: a host that has seen nothing, and the
  // conversation's statics as a new process has them.
  void start_program() {
    end_program();
    host.calls.clear();
    host.on_import = nullptr;
    CorvanStateMachine::next_poll_time = 0;
    CorvanStateMachine::upload_pending = false;
    CorvanStateMachine::restart_after_write = true;
    conversation = std::make_unique<CorvanStateMachine>(&host);
    // The simulated wrench needs no idle pace: a request made from idle goes after five read
    // time-outs instead of fifty (CorvanSession.IdlePollsKeepTheWrenchsPace checks the real pace).
    conversation->idle_pause = quick_idle_pause;
    // The wrench's clock is set two seconds after the wrench is found, when the idle handler
    // steps the link again: to 1700000000, the time of the examples.
    clock.now = 1700000000 - 2;
    conversation->use_clock(clock);
    // The main window asks for the messages again when the wrench is connected.
    host.on_refresh_messages = [this] {
      if (conversation->connected) conversation->request_get_messages();
    };
  }
  // The port the wrench sits at.
  std::string port() const { return dir_ + "/wrench"; }
  // The simulator's transcript of the line.
  std::string transcript_path() const { return dir_ + "/transcript"; }

  // Sets the link's read time-out (the COM port's 10 ms otherwise) until the link is opened again:
  // every wait of the conversation is counted in read time-outs, so a test scales them all by it.
  void use_read_timeout(uint32_t ms) {
    ASSERT_NE(conversation->link->serdev, nullptr) << "no link to the simulated wrench";
    ASSERT_EQ(ls_set_read_timeout(conversation->link->serdev, ms), 0);
  }

  // Steps the link as the idle handler does until `done` holds; false after `seconds`, or when the
  // idle handler would hold the link longer than the conversation's longest wait. Where it waits
  // for the poll time, the clock passes second by second.
  bool run_until(const std::function<bool()> &done, double seconds = 15) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      for (int waited = 0; !conversation->poll_due(); ++waited) {
        if (waited == longest_wait_s) {
          ADD_FAILURE() << "the idle handler holds the link beyond " << longest_wait_s << " s";
          return false;
        }
        clock.pass(1);
      }
      timed_step(program_time(), conversation->ctx);
    }
    return true;
  }
  // Runs until the host saw `count` calls beginning with `call`.
  bool run_until_call(const std::string &call, int count = 1, double seconds = 15) {
    return run_until([&] { return host.count(call) >= count; }, seconds);
  }
  // Runs until the wrench has been asked `n` more idle polls.
  bool run_idle_polls(int n, double seconds = 15) {
    int target = idle_polls() + n;
    return run_until([&] { return idle_polls() >= target; }, seconds);
  }
  int idle_polls() const {
    int n = 0;
    for (const auto &r : requests(false)) n += r == "C3 FF 00";
    return n;
  }

  // The host's telegrams in order, as command and arguments without the serial number
  // ("C3 00 00", "12 3E 00"; the device-info request as "BF"). With `fold`, a request sent again
  // right after itself (a wrench slowed down by a busy machine answers after the time-out)
  // counts once.
  std::vector<std::string> requests(bool fold = true) const {
    std::vector<std::string> out;
    std::ifstream in(transcript_path());
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string time, direction;
      words >> time >> direction;
      if (direction != "H>W") continue;
      std::vector<std::string> bytes;
      std::string b;
      while (words >> b && b[0] != '(') bytes.push_back(b);
      if (bytes.size() < 4) continue;
      if (bytes[2] == "BF") {
        if (!(fold && !out.empty() && out.back() == "BF")) out.push_back("BF");
        continue;
      }
      std::string r = bytes[2];
      for (std::size_t i = 7; i + 1 < bytes.size(); ++i) r += " " + bytes[i];
      if (!(fold && !out.empty() && out.back() == r)) out.push_back(r);
    }
    return out;
  }
  std::string transcript() const {
    std::ifstream in(transcript_path());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  FakeHost host;
  TestClock clock;
  std::unique_ptr<wsim::Simulator> sim;
  std::unique_ptr<CorvanStateMachine> conversation;

private:
  const TempDir temp_;
  const std::string dir_ = temp_.path;
};

// A KESTRO Q87 of 200 N·m; `memory` holds further description sections.
inline std::string kestro(const std::string &memory = "") {
  return "[device]\ntype = 21\nserial = 123456789\nrange = 20000\nnominal = 200000\nname = KESTRO Q87\n"
         "language = DE\n[image]\ntime_base = 1700000000\n" +
         memory;
}

inline const char *fasteners_and_sequences() {
  return "[fastener]\nname = M8\nattention = 80\ntarget = 25000\nmode = 2\ntol_torque = 1\nupper = 3277\n"
         "lower = 3277\nextension = 19\n"
         "[fastener]\nname = M10\nattention = 80\npreload = 20000\ntarget = 50000\nangle = 300\nmode = 1\n"
         "method = 12\nextension = 19\n"
         "[sequence]\nname = S1\nsteps = 0\n"
         "[sequence]\nname = Wheel hub\nsteps = 1 1 0\n";
}

// A well-filled wrench: `fasteners` fasteners (F1, F2, ...) and one sequence (S1, S2, ...) for
// every five of them, which runs those five, so that a save writes every one.
inline std::string many_fasteners(int fasteners) {
  std::string text;
  for (int i = 0; i < fasteners; ++i)
    text += "[fastener]\nname = F" + std::to_string(i + 1) + "\nattention = 80\ntarget = " +
            std::to_string(20000 + 100 * i) + "\nmode = 2\ntol_torque = 1\nupper = 3277\nlower = 3277\nextension = 19\n";
  for (int first = 0; first < fasteners; first += 5) {
    text += "[sequence]\nname = S" + std::to_string(first / 5 + 1) + "\nsteps =";
    for (int i = first; i < std::min(first + 5, fasteners); ++i) text += " " + std::to_string(i);
    text += "\n";
  }
  return text;
}

// The user acknowledges E06 on the connected, idle wrench: the messages as the page shows them, E06
// no longer active, written, and the wrench restarted. The block written; in `sent` the requests
// of the acknowledgement, idle polls left out.
inline std::array<uint8_t, 64> acknowledge_e06(Session &s, std::vector<std::string> &sent) {
  CorvanStateMachine &c = *s.conversation;
  const int shown = s.host.count("show_device_messages");
  c.request_get_messages();
  EXPECT_TRUE(s.run_until_call("show_device_messages", shown + 1));
  std::array<uint8_t, 64> acknowledged = c.messages;
  EXPECT_EQ(acknowledged[2] & 0x20, 0) << "E06 active";
  acknowledged[2] |= 0x20;
  c.messages = acknowledged;
  const std::size_t before = s.requests().size();
  c.request_set_messages();
  EXPECT_TRUE(s.run_until([&] { return c.ctx.state == LSM_NO_DEVICE; }));
  const std::vector<std::string> all = s.requests();
  sent.assign(all.begin() + long(before), all.end());
  sent.erase(std::remove(sent.begin(), sent.end(), "C3 FF 00"), sent.end());
  return acknowledged;
}

// Result chunks (tags below 0x80) left in a memory image.
inline int result_chunks(const std::vector<uint8_t> &image) {
  int results = 0;
  for (std::size_t pos = 0; pos < image.size();) {
    const std::size_t size = WrenchMemory::chunk_size(&image[pos]);
    if (size == 0 || pos + size > image.size()) break;
    results += image[pos] < 0x80;
    pos += size;
  }
  return results;
}

inline const char *two_results() {
  return "[result]\nsequence = 0\nfastener = 0\noffset = 60\ntorque = 25100\nangle = 905\n"
         "[result]\nsequence = 1\nfastener = 1\noffset = 120\ntorque = 50200\nangle = 312\n";
}

}  // namespace corvan_test

#endif
