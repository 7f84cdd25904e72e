// The conversation with a simulated wrench over a pseudo-terminal, session by session: what the
// host asks in which order, what it makes of the answers, and what the wrench holds afterwards.

#include "corvan_session.h"
#include "worked_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <sstream>

using corvan_test::kestro;
using corvan_test::Session;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

const std::vector<std::string> read_of_example = {
    "BF", "C3 00 00", "C3 03 00", "21 00 F1 53 65", "15 02", "12 00 00", "12 32 00",
    "12 68 00", "12 A8 00", "12 B2 00"};

// The requests in order, repeated device-info requests and idle polls folded into one.
std::vector<std::string> flow(const Session &s) {
  std::vector<std::string> out;
  for (const std::string &r : s.requests())
    if (!((r == "BF" || r == "C3 FF 00") && !out.empty() && out.back() == r)) out.push_back(r);
  return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What the example wrench's read must leave in the conversation.
void expect_example_read(const CorvanStateMachine &c) {
  EXPECT_TRUE(c.connected);
  EXPECT_EQ(std::string(c.device_info.begin() + 16, c.device_info.end()), "KESTRO Q87      ");
  EXPECT_EQ(c.range_code(), 20000);
  EXPECT_EQ(c.nominal_torque(), 200000u);
  EXPECT_EQ(c.wrench_language, 'D' | 'E' << 8);
  ASSERT_EQ(c.joint_settings.size(), 2u);
  EXPECT_EQ(c.joint_settings[0].name, "M8");
  EXPECT_EQ(c.joint_settings[1].block.Angle_Set_Point, 300);
  ASSERT_EQ(c.sequences.size(), 2u);
  EXPECT_EQ(c.sequences[1].name, "Wheel hub");
  EXPECT_EQ(c.sequences[1].steps, (std::vector<int64_t>{1, 1, 0}));
  ASSERT_EQ(c.results.size(), 2u);
  EXPECT_EQ(c.results[0].sequence_name, "S1");
  EXPECT_EQ(c.results[1].joint_setting.name, "M10");
  EXPECT_EQ(c.results[1].time, 1700000120);
  EXPECT_EQ(c.results[1].serno, 123456789u);
  EXPECT_EQ(c.time_base, 1700000000u);
}

TEST(CorvanSession, ConnectAndReadEverything) {
  Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results());
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  ASSERT_TRUE(s.run_idle_polls(2));
  EXPECT_THAT(flow(s), ElementsAreArray(concat(read_of_example, {"22", "C3 FF 00"})));
  expect_example_read(*s.conversation);
  EXPECT_EQ(s.host.count("import_device_data"), 1);
  // The messages are asked for when the memory has been read, and the import follows.
  auto at = [&](const std::string &call) {
    return std::find(s.host.calls.begin(), s.host.calls.end(), call) - s.host.calls.begin();
  };
  EXPECT_LT(at("show_device_info"), at("show_load_counters"));
  EXPECT_LT(at("show_load_counters"), at("check_new_wrench"));
  EXPECT_LT(at("check_new_wrench"), at("refresh_messages"));
  EXPECT_LT(at("refresh_messages"), at("import_device_data"));
  EXPECT_LT(at("import_device_data"), at("show_device_messages"));
  EXPECT_EQ(s.conversation->messages, s.sim->state().messages);
  EXPECT_EQ(s.conversation->load_counters, s.sim->state().load_counters);
}

// The idle handler leaves the wrench alone for two seconds once it is found and for three once it
// has answered the restart.
TEST(CorvanSession, IdleHandlerWaitsAfterTheConnectionAndTheRestart) {
  wsim::Knobs knobs;
  knobs.reboot = wsim::Reboot::Stay;
  Session s(kestro(), knobs);
  CorvanStateMachine &c = *s.conversation;
  const auto due_after = [&](int seconds) {
    std::vector<bool> due{c.poll_due()};
    for (int i = 0; i < seconds; ++i) {
      s.clock.pass(1);
      due.push_back(c.poll_due());
    }
    return due;
  };
  ASSERT_TRUE(s.run_until([&] { return c.ctx.state == LSM_FIRMWARE; }));
  EXPECT_EQ(due_after(2), (std::vector<bool>{false, false, true}));
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  EXPECT_TRUE(c.poll_due()) << "the read runs without pause";

  const int idle_statuses = s.host.count("set_status ...");
  c.request_set_messages();
  ASSERT_TRUE(s.run_until_call("set_status ...", idle_statuses + 1));  // the restart answered
  EXPECT_EQ(due_after(3), (std::vector<bool>{false, false, false, true}));
}

// The PC's clock set back or on while a wrench is connected: the idle handler goes on stepping the
// link, a read the change meets ends, a wrench pulled off is reported lost and read again when it
// is back, and the wrench's clock is set from the PC's clock as it stands.
TEST(CorvanSession, PcClockSetWhileConnectedHoldsNoPoll) {
  enum Moment { found, reading, idle };
  struct Case {
    const char *name;
    Moment moment;
    std::time_t shift;
  } cases[] = {
      {"set back an hour when the wrench is found", found, -3600},
      {"set back an hour during the read", reading, -3600},
      {"set back an hour while idle", idle, -3600},
      {"set on a day during the read", reading, 86400},
  };
  const auto clock_request = [](uint32_t t) {
    char text[24];
    std::snprintf(text, sizeof text, "21 %02X %02X %02X %02X", t & 0xFF, t >> 8 & 0xFF, t >> 16 & 0xFF, t >> 24);
    return std::string(text);
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results());
    CorvanStateMachine &c = *s.conversation;
    const std::function<bool()> reached[] = {
        [&] { return c.ctx.state == LSM_FIRMWARE; },
        [&] { return c.ctx.target_sub_state == CorvanStateMachine::SUBS_READ_DATA && c.read_address > 0; },
        [&] { return s.host.called("show_device_messages") && s.idle_polls() > 0; },
    };
    ASSERT_TRUE(s.run_until(reached[k.moment]));
    s.clock.now += k.shift;

    ASSERT_TRUE(s.run_until_call("show_device_messages"));
    expect_example_read(c);
    const auto r = s.requests();
    EXPECT_NE(std::find(r.begin(), r.end(), clock_request(uint32_t(1700000000 + (k.moment == found ? k.shift : 0)))), r.end());
    ASSERT_TRUE(s.run_idle_polls(2));

    s.sim->vanish(300);
    ASSERT_TRUE(s.run_until_call("lost connection"));
    ASSERT_TRUE(s.run_until_call("show_device_messages", 2)) << "found and read again";
  }
}

TEST(CorvanSession, ReadWithoutResultsAndInOneChunkAnswers) {
  wsim::Knobs knobs;
  knobs.read_size = wsim::ReadSize::OneChunk;
  Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  auto requests = flow(s);
  // 85, 83, 86, 88, two fasteners, two sequences, then the empty answer.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](auto &r) { return r.rfind("12 ", 0) == 0; }), 9);
  EXPECT_TRUE(s.conversation->results.empty());
  EXPECT_EQ(s.conversation->sequences.size(), 2u);
  EXPECT_EQ(s.conversation->joint_settings.size(), 2u);
}

TEST(CorvanSession, EasyModeWithUnknownTerminalOnlyPolls) {
  Session s(kestro(corvan_test::fasteners_and_sequences()));
  s.host.mode = UsageMode::easy;
  s.host.terminal = false;
  ASSERT_TRUE(s.run_idle_polls(2));
  EXPECT_THAT(flow(s), ElementsAre("BF", "C3 FF 00"));
  EXPECT_FALSE(s.host.called("import_device_data"));
  EXPECT_FALSE(s.conversation->connected);
}

// The wrench plugged in while the easy mode does not know the PC as a terminal is left idle; once the
// PC is recognised (whichever way), the next idle poll reads it as a connection would: whole, or for
// the wrench whose read gave up before, its information alone, and nothing more until asked.
TEST(CorvanSession, AReadWithheldForTheTerminalGoesOnceThePcIsRecognised) {
  const std::string given_up = "error The data read from the wrench is inconsistent. Nothing was stored.";
  for (const bool gave_up : {false, true}) {
    SCOPED_TRACE(gave_up ? "its read gave up before" : "never read");
    wsim::Knobs knobs;
    // Each memory request from the third on unanswered: every read's link gives up.
    if (gave_up) knobs.drop = wsim::Selector::parse("12#3-");
    Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
    CorvanStateMachine &c = *s.conversation;
    s.host.mode = UsageMode::easy;
    s.host.terminal = gave_up;
    if (gave_up) {
      // The PC is no terminal any more by the time the link finds the wrench again after the box.
      ASSERT_TRUE(s.run_until_call(given_up, 1, 40));
      s.host.terminal = false;
      s.sim->set_knobs({});
    }
    const auto memory_reads = [&s] {
      const std::vector<std::string> r = s.requests(false);
      return std::count(r.begin(), r.end(), "12 00 00");
    };
    const long memory_asked = memory_reads();
    ASSERT_TRUE(s.run_idle_polls(3, 20));
    EXPECT_TRUE(c.read_withheld());
    EXPECT_TRUE(c.wrench_on_line());
    EXPECT_FALSE(c.connected);
    EXPECT_EQ(memory_reads(), memory_asked) << "read while the PC is no terminal";

    s.host.terminal = true;
    const std::size_t asked = s.requests(false).size();
    if (!gave_up) {
      ASSERT_TRUE(s.run_until_call("show_device_messages"));
      EXPECT_EQ(s.host.count("import_device_data"), 1);
      expect_example_read(c);
    } else {
      ASSERT_TRUE(s.run_until([&] { return c.connected; }));
      ASSERT_TRUE(s.run_idle_polls(3));
      EXPECT_FALSE(s.host.called("import_device_data"));
    }
    EXPECT_FALSE(c.read_withheld());
    const std::vector<std::string> all = s.requests(false);
    const std::vector<std::string> after(all.begin() + long(asked), all.end());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "C3 00 00") << "at the next idle poll";
    EXPECT_EQ(std::count(after.begin(), after.end(), "12 00 00"), gave_up ? 0 : 1);
    EXPECT_EQ(s.host.count("error"), gave_up ? 1 : 0);
  }
}

TEST(CorvanSession, SaveWritesTheImageInBlocksAndRestarts) {
  Session s(kestro(corvan_test::fasteners_and_sequences()));
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  std::size_t before = s.requests().size();

  CorvanStateMachine &c = *s.conversation;
  c.sequences.erase(c.sequences.begin());  // the user removes S1 and saves
  ASSERT_TRUE(c.start_writing());
  std::vector<uint8_t> built = c.write_image;
  ASSERT_TRUE(s.run_until([&] { return c.ctx.state == LSM_NO_DEVICE; }));
  auto requests = s.requests();
  std::vector<std::string> write(requests.begin() + before, requests.end());
  write.erase(std::remove(write.begin(), write.end(), "C3 FF 00"), write.end());
  for (auto &w : write) w = w.substr(0, 8);
  // 50 bytes (85, 83, 86), 54 (88, 87 M8), 46 (87 M10, 82): no block splits a chunk.
  EXPECT_THAT(write, ElementsAre("0F", "14 00 00", "14 32 00", "14 68 00", "16"));
  EXPECT_EQ(built.size(), 150u);
  EXPECT_EQ(s.sim->state().image, built);  // the wrench holds exactly what was built
  EXPECT_TRUE(s.host.called("set_status saving data on device"));
  EXPECT_FALSE(s.host.called("error"));

  // The wrench restarts, drops off and is read again as on every connection.
  int imports = s.host.count("import_device_data");
  ASSERT_TRUE(s.run_until_call("import_device_data", imports + 1, 20));
  EXPECT_EQ(c.sequences.size(), 1u);
  EXPECT_EQ(c.sequences[0].name, "Wheel hub");
  EXPECT_EQ(c.joint_settings.size(), 2u);  // still used by the remaining sequence
}

TEST(CorvanSession, SaveWithWrenchStayingOnTheLineGoesIdle) {
  wsim::Knobs knobs;
  knobs.reboot = wsim::Reboot::Stay;
  Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  ASSERT_TRUE(s.conversation->start_writing());
  ASSERT_TRUE(s.run_until([&] {
    auto r = s.requests();
    auto restart = std::find(r.begin(), r.end(), "16");
    return restart != r.end() && std::find(restart, r.end(), "C3 FF 00") != r.end();
  }));
  EXPECT_EQ(s.conversation->ctx.target_sub_state, CorvanStateMachine::SUBS_IDLE);
  EXPECT_TRUE(s.host.called("set_status ..."));
  EXPECT_EQ(s.sim->state().image, s.conversation->write_image);
}

TEST(CorvanSession, DeletionWriteCommitsAndReadsAgain) {
  Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results());
  CorvanStateMachine &c = *s.conversation;
  int imports = 0;
  // The import deletes the results on the wrench once they are stored.
  s.host.on_import = [&] {
    if (++imports == 1 && !c.results.empty()) {
      c.results_unstored = false;  // their store committed
      CorvanStateMachine::restart_after_write = false;
      c.start_writing();
    }
  };
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  auto requests = flow(s);
  std::vector<std::string> expected = read_of_example;
  expected.push_back("0F");
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 11), expected);
  EXPECT_EQ(requests[11].substr(0, 44), "14 00 00 85 04 01 00 83 06 00 F1 53 65 86 28");
  auto commit = std::find(requests.begin(), requests.end(), "7B");
  ASSERT_NE(commit, requests.end());
  EXPECT_EQ(*(commit + 1), "C3 00 00");  // read again from the start
  requests.erase(std::remove(requests.begin(), requests.end(), "C3 FF 00"), requests.end());
  EXPECT_EQ(requests.back(), "22");
  EXPECT_EQ(imports, 2);
  EXPECT_TRUE(c.results.empty());
  EXPECT_EQ(c.sequences.size(), 2u);
  EXPECT_TRUE(CorvanStateMachine::restart_after_write);
  EXPECT_TRUE(s.host.called("set_status data saved: 2 sequences"));
  EXPECT_TRUE(s.host.called("set_write_completed 1"));
  // The wrench's image is what was built: everything but the results.
  EXPECT_EQ(s.sim->state().image, c.write_image);
}

TEST(CorvanSession, MessagesGetAndSet) {
  Session s(kestro());
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  CorvanStateMachine &c = *s.conversation;
  c.request_get_messages();
  ASSERT_TRUE(s.run_until_call("show_device_messages", 2));
  c.messages[2] = 0xDF;  // acknowledge by the main window's rules is not our business: any block
  c.messages[60] = 0x00;
  std::array<uint8_t, 64> sent = c.messages;
  c.request_set_messages();
  ASSERT_TRUE(s.run_until([&] { return c.ctx.state == LSM_NO_DEVICE; }));
  auto requests = s.requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[requests.size() - 3].substr(0, 2), "23");
  // The connection's first restart: an empty start first, for a write an earlier run may have left.
  EXPECT_EQ(requests[requests.size() - 2], "0F");
  EXPECT_EQ(requests.back(), "16");
  EXPECT_EQ(s.sim->state().messages, sent);
}

// A message write asked for while the messages are being asked waits for that answer, and then
// writes the block it was asked with, not the wrench's block that answer brought.
TEST(CorvanSession, MessageWriteWaitingForTheMessagesAskKeepsItsBlock) {
  wsim::Knobs knobs;
  knobs.delay = wsim::Selector::parse("22#2");
  knobs.delay_ms = 60;
  Session s(kestro(), knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  CorvanStateMachine &c = *s.conversation;
  const std::array<uint8_t, 64> on_the_wrench = c.messages;
  c.request_get_messages();
  ASSERT_TRUE(s.run_until([&] {
    const auto r = s.requests(false);
    return std::count(r.begin(), r.end(), "22") == 2;
  }));
  std::array<uint8_t, 64> edited = on_the_wrench;
  edited[2] ^= 0x20;  // E06 the other way
  ASSERT_NE(edited, on_the_wrench);
  c.messages = edited;
  c.request_set_messages();
  ASSERT_TRUE(s.run_until([&] { return c.ctx.state == LSM_NO_DEVICE; }));
  EXPECT_EQ(s.host.count("show_device_messages"), 2);
  EXPECT_EQ(s.sim->state().messages, edited);
}

// A restart is due from the request that ends in it until the wrench is heard from again: on the
// line after its restart, or found anew after dropping off.
TEST(CorvanSession, RestartIsDueUntilTheWrenchIsBack) {
  for (wsim::Reboot reboot : {wsim::Reboot::Stay, wsim::Reboot::Vanish}) {
    SCOPED_TRACE(reboot == wsim::Reboot::Stay ? "stays on the line" : "drops off");
    wsim::Knobs knobs;
    knobs.reboot = reboot;
    Session s(kestro(), knobs);
    CorvanStateMachine &c = *s.conversation;
    ASSERT_TRUE(s.run_until_call("show_device_messages"));
    EXPECT_FALSE(c.restart_due());
    const int idle_statuses = s.host.count("set_status ...");
    c.request_set_messages();
    EXPECT_TRUE(c.restart_due());
    ASSERT_TRUE(s.run_until_call("set_status ...", idle_statuses + 1));  // the restart answered
    EXPECT_TRUE(c.restart_due());
    EXPECT_FALSE(c.transfer_running());
    if (reboot == wsim::Reboot::Stay) {
      ASSERT_TRUE(s.run_idle_polls(1));
      ASSERT_TRUE(s.run_until([&] { return !c.restart_due(); }));
    } else {
      ASSERT_TRUE(s.run_until([&] { return c.ctx.state != LSM_FIRMWARE; }));
      EXPECT_FALSE(c.restart_due());
      ASSERT_TRUE(s.run_until_call("show_device_messages", 2));
    }
    EXPECT_FALSE(c.restart_due());
  }
}

TEST(CorvanSession, ShortMessageAnswerIsNotApplied) {
  wsim::Knobs knobs;
  knobs.short_messages = 10;
  Session s(kestro(), knobs);
  ASSERT_TRUE(s.run_until([&] {
    auto r = s.requests(false);
    return std::count(r.begin(), r.end(), "22") >= 3;
  }));
  EXPECT_FALSE(s.host.called("show_device_messages"));
  EXPECT_EQ(s.conversation->messages, (std::array<uint8_t, 64>{}));
}

TEST(CorvanSession, LockUnlockAndLockState) {
  Session s(kestro());
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  using Lock = CorvanStateMachine::LockRequest;
  struct Case {
    Lock argument;
    const char *request, *shown;
  } cases[] = {
      {Lock::lock, "DE 01", "lock 01"},
      {Lock::state, "DE 00", "lock state 01"},
      {Lock::unlock, "DE FF", "unlock 00"},
      // a higher lock level, and a byte the wrench does not know
      {Lock(2), "DE 02", "lock 01"},
      {Lock(7), "DE 07", "error Warning! Not expected return code (cmd,ret):(07,01)"},
  };
  for (const Case &c : cases) {
    int shown = s.host.count(c.shown);
    std::size_t asked = s.requests().size();
    s.conversation->request_lock(c.argument);
    ASSERT_TRUE(s.run_until_call(c.shown, shown + 1)) << c.request;
    auto r = s.requests();
    r.erase(std::remove(r.begin() + asked, r.end(), "C3 FF 00"), r.end());
    EXPECT_THAT(std::vector<std::string>(r.begin() + asked, r.end()), ElementsAre(c.request));
  }
  EXPECT_EQ(s.sim->state().lock, 1);
}

// Left alone, a connected wrench is polled once per idle pause of read time-outs, on the line's own
// time; the other sessions shorten the pause.
TEST(CorvanSession, IdlePollsKeepTheWrenchsPace) {
  Session s(kestro());
  s.conversation->idle_pause = CorvanStateMachine::default_idle_pause;
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  ASSERT_TRUE(s.run_idle_polls(3));
  std::vector<double> polls;  // seconds of the idle polls in the transcript
  std::istringstream lines(s.transcript());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    if (w.size() > 9 && w[1] == "H>W" && w[4] == "C3" && w[9] == "FF") polls.push_back(std::stod(w[0]));
  }
  ASSERT_GE(polls.size(), 3u);
  const double pause_s = CorvanStateMachine::default_idle_pause * s.conversation->link->serdev->read_timeout_ms / 1000.0;
  for (size_t i = polls.size() - 2; i < polls.size(); ++i)
    EXPECT_GE(polls[i] - polls[i - 1], pause_s - 0.001) << "idle poll " << i;
}

TEST(CorvanSession, ActivationIsFollowedByUnlock) {
  Session s(kestro(corvan_test::fasteners_and_sequences()));
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  s.conversation->request_activate_joint(1);
  ASSERT_TRUE(s.run_until_call("unlock 00"));
  ASSERT_TRUE(s.run_idle_polls(1));
  auto r = s.requests();
  auto dc = std::find(r.begin(), r.end(), "DC 01");
  ASSERT_NE(dc, r.end());
  EXPECT_THAT(std::vector<std::string>(dc, dc + 3), ElementsAre("DC 01", "DE FF", "C3 FF 00"));
  EXPECT_EQ(s.sim->state().activated, 1);
}

// A request made while a transfer runs waits for its end instead of abandoning it.
TEST(CorvanSession, RequestsDuringAReadWaitForIt) {
  wsim::Knobs knobs;
  knobs.read_size = wsim::ReadSize::OneChunk;
  Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
  CorvanStateMachine &c = *s.conversation;
  ASSERT_TRUE(s.run_until([&] { return c.ctx.target_sub_state == CorvanStateMachine::SUBS_READ_DATA && c.read_address > 0; }));
  c.request_activate_joint(0);
  c.request_lock(CorvanStateMachine::LockRequest::lock);
  ASSERT_TRUE(s.run_until_call("lock 01"));
  auto r = flow(s);
  auto end = std::find(r.begin(), r.end(), "22");
  ASSERT_NE(end, r.end());
  // The read ran to its end: 85, 83, 86, 88, two fasteners, two sequences, two results, empty.
  EXPECT_EQ(std::count_if(r.begin(), end, [](auto &q) { return q.rfind("12 ", 0) == 0; }), 11);
  EXPECT_THAT(std::vector<std::string>(end + 1, end + 4), ElementsAre("DC 00", "DE FF", "DE 01"));
  expect_example_read(c);
}

// A request made while another waits for its answer (the read's closing message request, a lock)
// waits in turn: neither is abandoned, and each answer is applied.
TEST(CorvanSession, RequestWhileAnotherIsOpenWaitsForIt) {
  using Lock = CorvanStateMachine::LockRequest;
  enum Moment { in_the_import, messages_asked, lock_asked };
  struct Case {
    const char *name;
    Moment moment;
    const char *late;  // the wrench's answer that comes late, so the second request meets the first open
    std::vector<std::string> order;
  } cases[] = {
      {"lock clicked in the import, messages not yet asked", in_the_import, "", {"22", "DE 01"}},
      {"lock clicked while the messages are asked", messages_asked, "22", {"22", "DE 01"}},
      {"messages asked while the lock is on its way", lock_asked, "DE", {"DE 01", "22"}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    wsim::Knobs knobs;
    if (*k.late) knobs.delay = wsim::Selector::parse(k.late);
    knobs.delay_ms = 60;
    Session s(kestro(), knobs);
    CorvanStateMachine &c = *s.conversation;
    const auto sent = [&](const std::string &request) {
      const auto r = s.requests(false);
      return std::find(r.begin(), r.end(), request) != r.end();
    };
    if (k.moment == in_the_import) s.host.on_import = [&] { c.request_lock(Lock::lock); };
    if (k.moment == messages_asked) {
      ASSERT_TRUE(s.run_until([&] { return sent("22"); }));
      c.request_lock(Lock::lock);
    }
    if (k.moment == lock_asked) {
      ASSERT_TRUE(s.run_until_call("show_device_messages"));
      c.request_lock(Lock::lock);
      ASSERT_TRUE(s.run_until([&] { return sent("DE 01"); }));
      c.request_get_messages();
    }
    const bool both = s.run_until([&] {
      return s.host.called("lock 01") && s.host.called("show_device_messages") &&
             c.ctx.target_sub_state == CorvanStateMachine::SUBS_IDLE;
    });
    EXPECT_TRUE(both) << "lock shown " << s.host.called("lock 01") << ", messages shown "
                      << s.host.called("show_device_messages");
    if (!both) continue;
    auto r = flow(s);
    r.erase(std::remove(r.begin(), r.end(), "C3 FF 00"), r.end());
    const auto first = std::find(r.begin(), r.end(), k.order[0]);
    ASSERT_NE(first, r.end());
    EXPECT_THAT(std::vector<std::string>(first, r.end()), ElementsAreArray(k.order));
    EXPECT_EQ(s.sim->state().lock, 1);
  }
}

// A save asked for while the user's lock or message write is open keeps that request: the write
// follows it, the request's answer is applied, and both land on the wrench, whether the request is
// still to go or its answer is on its way. The message write's restart is the write's own.
TEST(CorvanSession, SaveWhileALockOrMessageWriteIsOpenKeepsIt) {
  struct Case {
    const char *name;
    const char *command;  // of the open request
    bool on_the_line;     // the save comes once the request went out, its answer late
  } cases[] = {
      {"lock on its way", "DE", true},
      {"lock not yet sent", "DE", false},
      {"messages on their way", "23", true},
      {"messages not yet sent", "23", false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    wsim::Knobs knobs;
    knobs.delay = wsim::Selector::parse(k.command);
    knobs.delay_ms = 60;
    Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
    CorvanStateMachine &c = *s.conversation;
    ASSERT_TRUE(s.run_until_call("show_device_messages"));
    const bool lock = std::string(k.command) == "DE";
    std::array<uint8_t, 64> messages = c.messages;
    if (lock) {
      c.request_lock(CorvanStateMachine::LockRequest::lock);
    } else {
      messages[2] = 0xDF;  // E06 active
      c.messages = messages;
      c.request_set_messages();
    }
    if (k.on_the_line) {
      ASSERT_TRUE(s.run_until([&] {
        const auto r = s.requests(false);
        return std::any_of(r.begin(), r.end(), [&](const std::string &q) { return q.rfind(k.command, 0) == 0; });
      }));
    }
    c.sequences.erase(c.sequences.begin());  // the user removes S1 and saves
    ASSERT_TRUE(c.start_writing());
    // The restart ends the write, and the wrench is read again.
    EXPECT_TRUE(s.run_until_call("show_device_messages", 2, 20));
    if (lock) {
      EXPECT_TRUE(s.host.called("lock 01")) << "the lock's answer was applied";
      EXPECT_EQ(s.sim->state().lock, 1);
    } else {
      EXPECT_EQ(s.sim->state().messages, messages);
    }
    EXPECT_EQ(s.sim->state().image, c.write_image);
    EXPECT_EQ(c.sequences.size(), 1u) << "the save reached the wrench";
    std::vector<std::string> order;
    for (const std::string &r : s.requests())
      if (r != "C3 FF 00" && (order.empty() || r.substr(0, 2) != order.back())) order.push_back(r.substr(0, 2));
    const auto from = std::find(order.begin(), order.end(), k.command);
    if (from == order.end()) {
      ADD_FAILURE() << "the request was never sent";
      continue;
    }
    EXPECT_THAT(std::vector<std::string>(from, std::find(from, order.end(), "16") + 1),
                ElementsAre(k.command, "0F", "14", "16"));
  }
}

TEST(CorvanSession, RequestDuringAWriteWaitsAndTheImageIsComplete) {
  Session s(kestro(corvan_test::fasteners_and_sequences()));
  wsim::Knobs knobs;
  knobs.reboot = wsim::Reboot::Stay;
  s.sim->set_knobs(knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  CorvanStateMachine &c = *s.conversation;
  ASSERT_TRUE(c.start_writing());
  // The first block is on its way.
  ASSERT_TRUE(s.run_until([&] { return c.write_position == 0 && c.block_length > 0; }));
  EXPECT_TRUE(c.transfer_running());
  c.request_get_messages();
  ASSERT_TRUE(s.run_until_call("show_device_messages", 2));
  auto r = s.requests();
  auto restart = std::find(r.begin(), r.end(), "16");
  ASSERT_NE(restart, r.end());
  EXPECT_EQ(*(restart + 1), "22");
  EXPECT_EQ(s.sim->state().image, c.write_image);
}

TEST(CorvanSession, RefusedSaveSendsNothing) {
  Session s(kestro(corvan_test::fasteners_and_sequences()));
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  CorvanStateMachine &c = *s.conversation;
  c.joint_settings[0].block.Torque_Set_Point = 300000;  // above 200 N·m
  EXPECT_FALSE(c.start_writing());
  EXPECT_TRUE(s.host.called("error There are target values out of device measure range. Saving data not possible"));
  ASSERT_TRUE(s.run_idle_polls(2));
  auto r = s.requests();
  EXPECT_EQ(std::count(r.begin(), r.end(), "0F"), 0);
  EXPECT_EQ(c.ctx.target_sub_state, CorvanStateMachine::SUBS_IDLE);
}

// A refused block ends the write and the transfer with it: the host is told before the box, the
// wrench is free again, and a second save writes the whole image.
TEST(CorvanSession, RefusedBlockEndsTheWrite) {
  wsim::Knobs knobs;
  knobs.write_status = wsim::Selector::parse("14#2");
  knobs.write_status_value = 5;
  Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  CorvanStateMachine &c = *s.conversation;
  wsim::Bytes old_image = s.sim->state().image;
  c.sequences.pop_back();
  ASSERT_TRUE(c.start_writing());
  ASSERT_TRUE(s.run_until_call("error Protokoll error:20 returned:5"));
  const std::vector<std::string> &calls = s.host.calls;
  const auto saving = std::find(calls.begin(), calls.end(), "set_status saving data on device");
  const auto idle = std::find(saving, calls.end(), "set_status idle");
  EXPECT_LT(idle, std::find(saving, calls.end(), "error Protokoll error:20 returned:5"));
  EXPECT_FALSE(c.transfer_running());
  ASSERT_TRUE(s.run_idle_polls(1));
  auto r = s.requests();
  EXPECT_EQ(std::count(r.begin(), r.end(), "16"), 0);
  EXPECT_EQ(std::count(r.begin(), r.end(), "7B"), 0);
  EXPECT_FALSE(s.host.called("set_write_completed"));
  EXPECT_EQ(s.sim->state().image, old_image);

  ASSERT_TRUE(c.start_writing());
  ASSERT_TRUE(s.run_until_call("show_device_messages", 2, 20));
  EXPECT_EQ(s.sim->state().image, c.write_image);
  EXPECT_NE(c.write_image, old_image);
  EXPECT_EQ(c.sequences.size(), 1u) << "read back as written";
  EXPECT_EQ(s.host.count("lost connection during a transfer"), 0) << "the restart after a save cuts nothing";
}

TEST(CorvanSession, WrenchVanishingInARead) {
  wsim::Knobs knobs;
  knobs.vanish = wsim::Selector::parse("12#2");
  knobs.vanish_ms = 300;
  Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 20));
  // Reading does not count as a transfer for the main window (its status turns "idle" as the
  // read starts), so no box; the link's loss is reported all the same.
  // Link states 0 at the start, 4 in the read, 0 at the reopening.
  EXPECT_EQ(s.host.count("lost connection"), 3);
  EXPECT_EQ(s.host.count("import_device_data"), 1);  // only the complete second read
  expect_example_read(*s.conversation);
}

// The user's read, whose first two attempts did not add up, cut off in its third by a wrench that
// drops off the line or stops answering: the read has given up, and the user is told so by its one
// box; the lost line shows in the window's connection state.
TEST(CorvanSession, AReadGivingUpOnALostWrenchIsToldByItsOneBox) {
  const std::string read_box = "error The data read from the wrench is inconsistent. Nothing was stored.";
  for (const bool vanish : {true, false}) {
    SCOPED_TRACE(vanish ? "the wrench drops off the line" : "the wrench stops answering");
    wsim::Knobs knobs;
    // The connection's read is whole; each of the user's attempts begins at address 0.
    knobs.twice = wsim::Selector::parse("12:00#2-3");
    (vanish ? knobs.vanish : knobs.drop) = wsim::Selector::parse(vanish ? "12:00#4" : "12:00#4-");
    knobs.vanish_ms = 300;
    Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
    CorvanStateMachine &c = *s.conversation;
    ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 20));
    c.start_reading();
    ASSERT_TRUE(s.run_until_call(read_box, 1, 40));
    // The wrench back on the line: one that was gone is read anew, as one plugged in again.
    const int reads_anew = vanish ? 1 : 0;
    ASSERT_TRUE(s.run_until_call("import_device_data", 1 + reads_anew, 20));
    ASSERT_TRUE(s.run_idle_polls(2));
    const std::vector<std::string> r = s.requests();  // a request sent again on silence counts once
    EXPECT_EQ(std::count(r.begin(), r.end(), "12 00 00"), 1 + CorvanStateMachine::read_attempts + reads_anew);
    EXPECT_EQ(s.host.count("error "), 1);
    EXPECT_EQ(s.host.count("lost connection during a transfer"), 0) << "a second box for the same end";
    EXPECT_TRUE(s.host.called("lost connection"));
    EXPECT_TRUE(s.host.called("show_connection_state"));
    EXPECT_EQ(s.host.count("import_device_data"), 1 + reads_anew) << "nothing of the read that gave up";
    EXPECT_TRUE(c.connected) << "the wrench on the line, found again, is shown connected";
  }
}

TEST(CorvanSession, RequestsWaitingForAReadGoWithTheVanishedWrench) {
  wsim::Knobs knobs;
  knobs.vanish = wsim::Selector::parse("12#2");
  knobs.vanish_ms = 300;
  Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
  CorvanStateMachine &c = *s.conversation;
  ASSERT_TRUE(s.run_until([&] { return c.ctx.target_sub_state == CorvanStateMachine::SUBS_READ_DATA; }));
  c.request_lock(CorvanStateMachine::LockRequest::lock);
  // A save asked in the middle of the read would be built from its half-read lists.
  EXPECT_FALSE(c.start_writing());
  EXPECT_TRUE(s.host.called("error The wrench has not been read completely."));
  ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 20));
  ASSERT_TRUE(s.run_idle_polls(2));
  auto r = s.requests();
  EXPECT_EQ(std::count(r.begin(), r.end(), "DE 01"), 0);
  EXPECT_EQ(std::count(r.begin(), r.end(), "0F"), 0);
  expect_example_read(c);
}

// A save ends on the wrench's answer to the restart: a wrench lost in the middle of the blocks, or
// after the last block but before that answer, is a cut write, not a finished one.
TEST(CorvanSession, WrenchVanishingInAWrite) {
  struct Case {
    const char *when, *vanish;
    long restarts;  // restart requests sent
  } cases[] = {{"in the middle", "14#2", 0}, {"before the restart's answer", "16#1", 1}};
  for (const Case &w : cases) {
    SCOPED_TRACE(w.when);
    wsim::Knobs knobs;
    knobs.vanish = wsim::Selector::parse(w.vanish);
    knobs.vanish_ms = 300;
    Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
    ASSERT_TRUE(s.run_until_call("show_device_messages"));
    wsim::Bytes old_image = s.sim->state().image;
    CorvanStateMachine &c = *s.conversation;
    c.sequences.pop_back();
    ASSERT_TRUE(c.start_writing());
    ASSERT_TRUE(s.run_until_call("show_device_messages", 2, 20));
    const std::vector<std::string> &calls = s.host.calls;
    const auto saving = std::find(calls.begin(), calls.end(), "set_status saving data on device");
    const auto lost = std::find(saving, calls.end(), "lost connection during a transfer");
    ASSERT_NE(lost, calls.end());
    EXPECT_EQ(std::count(saving, lost, "set_status ..."), 0) << "the transfer did not end before the loss";
    EXPECT_FALSE(s.host.called("set_write_completed"));
    EXPECT_FALSE(s.host.called("set_status data saved"));
    auto r = s.requests();
    EXPECT_EQ(std::count(r.begin(), r.end(), "16"), w.restarts);
    EXPECT_EQ(s.sim->state().image, old_image) << "the wrench kept what it had";
    EXPECT_EQ(c.sequences.size(), 2u) << "and the clean reconnect read it again";
  }
}

// An end-of-memory answer that comes while the conversation writes belongs to no request of the
// write: it neither ends the write nor starts an import.
TEST(CorvanSession, StrayEndOfMemoryAnswerDoesNotCancelTheDeletionWrite) {
  wsim::Telegram end_of_memory;
  end_of_memory.start = wsim::kWrenchStart;
  end_of_memory.command = 0x12;
  wsim::Knobs knobs;
  knobs.raw_answers.push_back({wsim::Selector::parse("0F#1"), wsim::encode(end_of_memory)});
  Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
  CorvanStateMachine &c = *s.conversation;
  s.host.on_import = [&] {
    if (!c.results.empty()) {
      c.results_unstored = false;  // their store committed
      CorvanStateMachine::restart_after_write = false;
      c.results.clear();
      c.start_writing();
    }
  };
  ASSERT_TRUE(s.run_until_call("import_device_data", 2, 20));
  auto r = s.requests(false);
  EXPECT_GE(std::count(r.begin(), r.end(), "0F"), 2) << "the start of the write was asked again";
  EXPECT_EQ(std::count(r.begin(), r.end(), "7B"), 1);
  EXPECT_TRUE(s.host.called("set_status data saved: 2 sequences"));
  EXPECT_EQ(s.sim->state().image, c.write_image) << "the wrench holds the image without results";
}

// A wrench answering so late that a request was repeated gives each request one answer: every
// memory block is read once, in its place. A wrench answering twice (the memory, the loads, the
// clock) brought an answer more than was asked: a memory answer's copy could have been taken for the
// next block's, so the memory is read once more from its start, each block in its place.
TEST(CorvanSession, AnswersToRepeatsAndAnswersSentTwiceAreDropped) {
  struct Case {
    const char *what;
    void (*set)(wsim::Knobs &);
    int memory_reads;
  } cases[] = {
      {"late",
       [](wsim::Knobs &k) {
         k.delay = wsim::Selector::parse("12#2,12#4");
         k.delay_ms = 150;
       },
       1},
      {"twice", [](wsim::Knobs &k) { k.twice = wsim::Selector::parse("12#2,C3#2,21#1"); }, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    wsim::Knobs knobs;
    c.set(knobs);
    Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
    ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 20));
    ASSERT_TRUE(s.run_idle_polls(1));
    expect_example_read(*s.conversation);
    EXPECT_EQ(s.host.count("import_device_data"), 1);
    std::vector<std::string> expected = read_of_example;
    const auto memory = std::find(read_of_example.begin(), read_of_example.end(), "12 00 00");
    for (int again = 1; again < c.memory_reads; ++again) expected.insert(expected.end(), memory, read_of_example.end());
    EXPECT_THAT(flow(s), ElementsAreArray(concat(expected, {"22", "C3 FF 00"})));
  }
}

// A wrench holding only "M8" in "S1": the save writes the worked image in two blocks, the second
// filling a telegram to its last payload byte.
TEST(CorvanSession, SaveSendsTheWorkedImageByteForByte) {
  const std::string image = worked_image;
  wsim::Knobs knobs;
  knobs.reboot = wsim::Reboot::Stay;
  // No settings or preset chunk: the conversation keeps its own defaults.
  Session s("[device]\ntype = 21\nrange = 20000\nnominal = 200000\n[image]\nraw = " + image.substr(image.find("87 1C")) +
                "\n",
            knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  // The preset takes the nominal torque at the start of a read: the read-again of a wrench
  // whose information is known.
  s.conversation->start_reading();
  ASSERT_TRUE(s.run_until_call("show_device_messages", 2));
  ASSERT_TRUE(s.conversation->start_writing());
  ASSERT_TRUE(s.run_until_call("set_status ...", 2));
  std::string t = s.transcript();
  EXPECT_THAT(t, HasSubstr("H>W AB 39 14 15 CD 5B 07 00 00 " + image.substr(0, 50 * 3 - 1) + " D0\n"));
  EXPECT_THAT(t, HasSubstr("H>W AB 45 14 15 CD 5B 07 32 00 " + image.substr(50 * 3) + " B7\n"));
  EXPECT_EQ(wsim::to_hex(s.sim->state().image), image);
}

// The memory ends at the top of the 16-bit address space even when the wrench has more to say.
TEST(CorvanSession, ReadStopsAtTheTopOfTheAddressSpace) {
  std::string filler = "80 3E";
  for (int i = 0; i < 60; ++i) filler += " 00";
  std::string raw;
  for (int i = 0; i < 1057; ++i) raw += "raw = " + filler + "\n";  // 1057 x 62 bytes: past 0xFFFF
  Session s("[device]\ntype = 21\n[image]\n" + raw);
  ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 60));
  auto r = s.requests();
  EXPECT_EQ(std::count(r.begin(), r.end(), "12 00 00"), 1);  // no wrap to address 0
  EXPECT_EQ(std::count_if(r.begin(), r.end(), [](auto &q) { return q.rfind("12 ", 0) == 0; }), 1057);
  EXPECT_EQ(s.conversation->read_address, 0xFFC0);
  EXPECT_EQ(s.host.count("import_device_data"), 1);
}

// Faults on the line: the read ends with exactly what a clean read gives.
struct LineFault {
  const char *name;
  void (*set)(wsim::Knobs &);
};

class CorvanLineFault : public testing::TestWithParam<LineFault> {};

TEST_P(CorvanLineFault, ReadStillGivesTheWholeWrench) {
  wsim::Knobs knobs;
  GetParam().set(knobs);
  Session s(kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(), knobs);
  ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 20));
  expect_example_read(*s.conversation);
  EXPECT_EQ(s.host.count("import_device_data"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CorvanLineFault,
    testing::Values(LineFault{"echo", [](wsim::Knobs &k) { k.echo = true; }},
                    LineFault{"noise", [](wsim::Knobs &k) { k.noise = wsim::Selector::parse("C3#2,12#2,15#1"); }},
                    LineFault{"checksum", [](wsim::Knobs &k) { k.bad_checksum = wsim::Selector::parse("C3#1,12#3"); }},
                    LineFault{"split", [](wsim::Knobs &k) { k.split = wsim::Selector::parse("12#1,21#1"); }},
                    LineFault{"dropped", [](wsim::Knobs &k) { k.drop = wsim::Selector::parse("12#2-3,22#1"); }},
                    // Later than one read time-out, within the grace before a memory request is repeated.
                    LineFault{"late", [](wsim::Knobs &k) {
                                k.delay = wsim::Selector::parse("12#2,12#4");
                                k.delay_ms = 30;
                              }}),
    [](const testing::TestParamInfo<LineFault> &info) { return std::string(info.param.name); });

}  // namespace

// The assembly slot hears of a lost wrench in both terminal modes, as it hears of a read one: a run
// prepared for one wrench is never played on another, a cancelled one tags nothing after.
TEST(CorvanSession, ALostWrenchIsToldInBothTerminalModes) {
  for (UsageMode mode : {UsageMode::easy, UsageMode::full, UsageMode::standard}) {
    SCOPED_TRACE(int(mode));
    Session s(kestro(corvan_test::fasteners_and_sequences()));
    s.host.mode = mode;
    ASSERT_TRUE(s.run_until_call("show_device_messages"));
    EXPECT_EQ(s.host.called("device_connected"), is_terminal_mode(mode));
    s.sim->vanish(5000);
    ASSERT_TRUE(s.run_until_call("lost connection"));
    EXPECT_EQ(s.host.called("device_disconnected"), is_terminal_mode(mode));
  }
}
