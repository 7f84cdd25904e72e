// Transfers that fail against the simulated wrench: a write stopped part-way leaves nothing that a
// later restart could make the wrench's memory, and an answer too short to apply is asked again as
// a missing one would be, then ends the transfer with a box.

#include "corvan_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using corvan_test::acknowledge_e06;
using corvan_test::kestro;
using corvan_test::Session;

namespace {

const std::string incomplete = "error The wrench's answer is incomplete. Data transfer incomplete.";

// E06 active and not acknowledged, as the message page shows it.
std::string wrench_with_e06(bool with_results) {
  return kestro(corvan_test::fasteners_and_sequences()) + (with_results ? corvan_test::two_results() : "") +
         "[messages]\ncurrent = 0xFFDF\n";
}

// A telegram of the wrench with `command` and only the bytes `payload`.
std::vector<uint8_t> wrench_answer(uint8_t command, wsim::Bytes payload) {
  wsim::Telegram t;
  t.command = command;
  t.payload = std::move(payload);
  return wsim::encode(t);
}

wsim::Selector sel(const char *text) { return wsim::Selector::parse(text); }

long count_prefix(const std::vector<std::string> &requests, const std::string &prefix) {
  return std::count_if(requests.begin(), requests.end(),
                       [&](const std::string &r) { return r.compare(0, prefix.size(), prefix) == 0; });
}

// The import's write that deletes the results once they are stored, started when a read brought
// them (and no box told of a failure).
void delete_results_at_import(Session &s) {
  CorvanStateMachine &c = *s.conversation;
  s.host.on_import = [&s, &c] {
    if (!c.results.empty() && !s.host.called("error")) {
      c.results_unstored = false;  // their store committed
      CorvanStateMachine::restart_after_write = false;
      c.results.clear();
      c.start_writing();
    }
  };
}

// A save (or the import's deletion write) that fails part-way, then the user acknowledges E06: the
// restart after the message write must not make the wrench take the blocks written before the
// failure. The wrench keeps its image byte for byte and only its message block changes.
TEST(FailedWrite, AcknowledgingAMessageAfterwardsKeepsTheWrenchsImage) {
  struct Case {
    const char *fault;
    void (*set)(wsim::Knobs &);
    bool deletion;     // the import's write that ends with the commit, else the user's save
    const char *told;  // what the host was told of the failure
  } cases[] = {
      {"refused second block", [](wsim::Knobs &k) { k.write_status = sel("14#2"); }, false,
       "error Protokoll error:20 returned:1"},
      {"write answers lost from the second block on", [](wsim::Knobs &k) { k.drop = sel("14#2-"); },
       false, "lost connection during a transfer"},
      {"short write answers from the second block on",
       [](wsim::Knobs &k) { k.raw_answers.push_back({sel("14#2-"), wrench_answer(0x14, {})}); }, false,
       incomplete.c_str()},
      {"cable pulled at the second block",
       [](wsim::Knobs &k) {
         k.vanish = sel("14#2");
         k.vanish_ms = 300;
       },
       false, "lost connection during a transfer"},
      {"deletion write refused", [](wsim::Knobs &k) { k.write_status = sel("14#2"); }, true,
       "error Protokoll error:20 returned:1"},
  };
  for (const Case &f : cases) {
    SCOPED_TRACE(f.fault);
    wsim::Knobs knobs;
    f.set(knobs);
    Session s(wrench_with_e06(f.deletion), knobs);
    CorvanStateMachine &c = *s.conversation;
    const wsim::Bytes old_image = s.sim->state().image;
    if (f.deletion) {
      delete_results_at_import(s);
    } else {
      ASSERT_TRUE(s.run_until_call("show_device_messages"));
      c.sequences.pop_back();
      ASSERT_TRUE(c.start_writing());
    }
    ASSERT_TRUE(s.run_until_call(f.told, 1, 20));
    // Back at idle with the wrench (read again where the link was lost).
    ASSERT_TRUE(s.run_until([&] { return c.connected && !c.request_open(); }, 20));
    EXPECT_EQ(s.sim->state().image, old_image);
    std::vector<std::string> after;
    const std::array<uint8_t, 64> acknowledged = acknowledge_e06(s, after);
    EXPECT_EQ(s.sim->state().image, old_image) << "preset, fasteners and sequences as they were";
    EXPECT_EQ(s.sim->state().messages, acknowledged);
    after.erase(std::remove(after.begin(), after.end(), "0F"), after.end());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].substr(0, 2), "23");
    EXPECT_EQ(after[1], "16");
    EXPECT_EQ(count_prefix(s.requests(), "0F"), 2)
        << "the write's start, and a new one that empties what it left open";
  }
}

// The program ends at the second block of a write (killed, crashed: it sends nothing more), and the
// wrench stays on the line. A new run of the program reads it and the user acknowledges E06: the
// restart after the message write must not make the blocks of the ended run the wrench's memory,
// though nothing of that run is known to the new one.
TEST(EndedWrite, ANewRunsRestartKeepsTheWrenchsImage) {
  for (const bool deletion : {false, true}) {
    SCOPED_TRACE(deletion ? "the import's deletion write" : "the user's save");
    Session s(wrench_with_e06(deletion));
    CorvanStateMachine &c = *s.conversation;
    const wsim::Bytes old_image = s.sim->state().image;
    if (deletion) {
      delete_results_at_import(s);
    } else {
      ASSERT_TRUE(s.run_until_call("show_device_messages"));
      c.sequences.pop_back();
      ASSERT_TRUE(c.start_writing());
    }
    // The write position moves at each block the wrench took.
    int taken = 0;
    uint32_t position = c.write_position;
    ASSERT_TRUE(s.run_until([&] {
      if (c.write_position != position) ++taken;
      position = c.write_position;
      return taken == 2;
    }));
    ASSERT_TRUE(c.write_under_way());
    s.start_program();

    ASSERT_TRUE(s.run_until_call("show_device_messages"));
    EXPECT_EQ(s.host.count("import_device_data"), 1) << "the new run reads the wrench as it is";
    std::vector<std::string> sent;
    const std::array<uint8_t, 64> acknowledged = acknowledge_e06(s, sent);
    EXPECT_EQ(s.sim->state().image, old_image) << "preset, fasteners, sequences and results as they were";
    EXPECT_EQ(s.sim->state().messages, acknowledged);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].substr(0, 2), "23");
    EXPECT_EQ(sent[1], "0F") << "an empty start before the restart";
    EXPECT_EQ(sent[2], "16");
  }
}

// An answer too short to apply, to any request that needs more than its command: the request is
// sent no more often than an unanswered one before the link gives up, then the box tells and the
// conversation is idle again, polling at its pace.
TEST(ShortAnswer, IsAskedAgainAsAMissingOneThenEndsTheTransferWithABox) {
  struct Case {
    const char *request;  // the request's telegram begins so
    void (*set)(wsim::Knobs &);
    void (*ask)(Session &);  // after the read, or nothing: the read itself
    bool memory_read;        // before the short answer
  } cases[] = {
      {"C3 00", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("C3#1-"), wrench_answer(0xC3, {0, 0})}); }, nullptr,
       false},
      {"C3 03", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("C3#2-"), wrench_answer(0xC3, {3, 0, 1})}); },
       nullptr, false},
      {"21", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("21"), wrench_answer(0x21, {0})}); }, nullptr, false},
      {"15 02", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("15"), wrench_answer(0x15, {2, 0})}); }, nullptr,
       false},
      {"22", [](wsim::Knobs &k) { k.short_messages = 10; }, nullptr, true},
      {"DE 01", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("DE"), wrench_answer(0xDE, {})}); },
       [](Session &s) { s.conversation->request_lock(CorvanStateMachine::LockRequest::lock); }, true},
      {"14 32", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("14#2-"), wrench_answer(0x14, {})}); },
       [](Session &s) { ASSERT_TRUE(s.conversation->start_writing()); }, true},
  };
  for (const Case &r : cases) {
    SCOPED_TRACE(r.request);
    wsim::Knobs knobs;
    r.set(knobs);
    Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
    CorvanStateMachine &c = *s.conversation;
    if (r.ask) {
      ASSERT_TRUE(s.run_until_call("show_device_messages"));
      r.ask(s);
    }
    ASSERT_TRUE(s.run_until_call(incomplete, 1, 10));
    const long sent = count_prefix(s.requests(false), r.request);
    EXPECT_GT(sent, 1) << "asked again";
    EXPECT_LE(sent, LSM_ANSWER_TIMEOUTS) << "no more often than a request left unanswered";
    EXPECT_EQ(c.ctx.state, LSM_FIRMWARE) << "the wrench that answers is not lost";
    EXPECT_FALSE(c.transfer_running());
    EXPECT_FALSE(c.request_open());
    ASSERT_TRUE(s.run_idle_polls(3));
    EXPECT_EQ(count_prefix(s.requests(false), r.request), sent);
    EXPECT_EQ(s.host.count("error"), 1);
    EXPECT_TRUE(s.host.called("set_status idle"));
    EXPECT_FALSE(s.host.called("lost connection during a transfer"));
    EXPECT_EQ(s.host.called("import_device_data"), r.memory_read) << "nothing but a whole read is imported";
    if (std::string(r.request) == "22") {
      EXPECT_FALSE(s.host.called("show_device_messages"));
    }
  }
}

}  // namespace
