// Transfers that fail against the simulated wrench: a write stopped part-way leaves nothing that a
// later restart could make the wrench's memory, and an answer that cannot be taken (too short to
// apply, or naming another request) is asked again as a missing one would be, then ends the
// transfer with a box.

#include "corvan_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using corvan_test::acknowledge_e06;
using corvan_test::kestro;
using corvan_test::Session;

namespace {

const std::string incomplete = "error The wrench's answer is incomplete. Data transfer incomplete.";
const std::string lost_during_transfer = "lost connection during a transfer";
const std::string unfitting = "error The wrench's answer does not fit the request. Data transfer incomplete.";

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

// The requests with `command` from the `first`th on, as many as an unanswered request is sent before
// the link gives up (`limit`: a write's start has its own): a fault that lasts so long ends the
// transfer, and the wrench answers again after.
wsim::Selector for_the_limit(const char *command, int first = 1, int limit = LSM_ANSWER_TIMEOUTS) {
  return wsim::Selector::parse(std::string(command) + "#" + std::to_string(first) + "-" +
                               std::to_string(first + limit - 1));
}

struct Limit : CorvanStateMachine {
  using CorvanStateMachine::transfer_answer_timeouts;
};

// The device-information answer naming another sub-code in its first byte, at its full length.
std::vector<uint8_t> info_answer_of_sub_code(uint8_t sub_code) {
  wsim::Bytes payload(34, 0);
  payload[0] = sub_code;
  return wrench_answer(0xC3, payload);
}

long count_prefix(const std::vector<std::string> &requests, const std::string &prefix) {
  return std::count_if(requests.begin(), requests.end(),
                       [&](const std::string &r) { return r.compare(0, prefix.size(), prefix) == 0; });
}

// What the host was last told of the wrench buttons.
std::string last_buttons(const Session &s) {
  const auto last = std::find_if(s.host.calls.rbegin(), s.host.calls.rend(),
                                 [](const std::string &call) { return call.rfind("buttons ", 0) == 0; });
  return last == s.host.calls.rend() ? "" : *last;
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

// An answer that cannot be taken, to any request that needs more than its command: too short to
// apply, or of the request's command but naming another request in its sub-code. The request is sent
// no more often than an unanswered one before the link gives up, then the box tells, the
// conversation is idle again, polling at its pace with the buttons usable, and Read Again reads the
// wrench once it answers as it should.
TEST(UnusableAnswer, IsAskedAgainAsAMissingOneThenEndsTheTransferWithABox) {
  struct Case {
    const char *request;  // the request's telegram begins so
    void (*set)(wsim::Knobs &);
    void (*ask)(Session &);  // after the read, or nothing: the read itself
    bool memory_read;        // before the answer that cannot be taken
    const std::string &told;
  } cases[] = {
      {"C3 00",
       [](wsim::Knobs &k) { k.raw_answers.push_back({for_the_limit("C3"), wrench_answer(0xC3, {0, 0})}); },
       nullptr, false, incomplete},
      {"C3 03",
       [](wsim::Knobs &k) { k.raw_answers.push_back({for_the_limit("C3", 2), wrench_answer(0xC3, {3, 0, 1})}); },
       nullptr, false, incomplete},
      {"21", [](wsim::Knobs &k) { k.raw_answers.push_back({for_the_limit("21"), wrench_answer(0x21, {0})}); },
       nullptr, false, incomplete},
      {"15 02", [](wsim::Knobs &k) { k.raw_answers.push_back({for_the_limit("15"), wrench_answer(0x15, {2, 0})}); },
       nullptr, false, incomplete},
      {"22", [](wsim::Knobs &k) { k.short_messages = 10; }, nullptr, true, incomplete},
      {"DE 01", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("DE"), wrench_answer(0xDE, {})}); },
       [](Session &s) { s.conversation->request_lock(CorvanStateMachine::LockRequest::lock); }, true, incomplete},
      {"14 32", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("14#2-"), wrench_answer(0x14, {})}); },
       [](Session &s) { ASSERT_TRUE(s.conversation->start_writing()); }, true, incomplete},
      // The device information and the language at their full length, with sub-code 07 (or FF, the
      // idle poll's) and 05; the clock answered with the lock's answer.
      {"C3 00", [](wsim::Knobs &k) { k.raw_answers.push_back({for_the_limit("C3"), info_answer_of_sub_code(7)}); },
       nullptr, false, unfitting},
      {"C3 00", [](wsim::Knobs &k) { k.raw_answers.push_back({for_the_limit("C3"), wrench_answer(0xC3, {0xFF})}); },
       nullptr, false, unfitting},
      {"21", [](wsim::Knobs &k) { k.raw_answers.push_back({for_the_limit("21"), wrench_answer(0xDE, {0, 0})}); },
       nullptr, false, unfitting},
      {"15 02",
       [](wsim::Knobs &k) {
         k.raw_answers.push_back({for_the_limit("15"), {0xAE, 0x05, 0x15, 0x05, 0x00, 0x44, 0x45, 0x56}});
       },
       nullptr, false, unfitting},
  };
  for (const Case &r : cases) {
    SCOPED_TRACE("case " + std::to_string(&r - cases) + ", " + r.request + ": " + r.told);
    wsim::Knobs knobs;
    r.set(knobs);
    Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
    CorvanStateMachine &c = *s.conversation;
    if (r.ask) {
      ASSERT_TRUE(s.run_until_call("show_device_messages"));
      r.ask(s);
    }
    ASSERT_TRUE(s.run_until_call(r.told, 1, 10));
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
    EXPECT_EQ(last_buttons(s), "buttons 1") << "the buttons usable";
    EXPECT_EQ(s.host.called("import_device_data"), r.memory_read) << "nothing but a whole read is imported";
    if (std::string(r.request) == "22") {
      EXPECT_FALSE(s.host.called("show_device_messages"));
    }
    const int imported = s.host.count("import_device_data");
    c.start_reading();  // Read Again
    EXPECT_TRUE(s.run_until_call("import_device_data", imported + 1)) << "Read Again reads the wrench";
  }
}

// The wrench never tells its device information: each of the read's attempts goes unanswered and its
// link gives up, and the read ends with its box. Found again, the wrench's information alone is asked;
// unanswered, answered short or with another answer until the link would give up, that ask gives way
// to the idle polls: the wrench stays on the line with its information unknown, nothing is read on
// its own and no other box comes. Read Again reads it whole once it answers.
TEST(InformationAsk, NeverAnsweredLeavesTheWrenchOnTheLineForReadAgain) {
  const struct {
    const char *after_the_box;
    void (*set)(wsim::Knobs &);
  } rows[] = {
      {"unanswered", [](wsim::Knobs &k) { k.drop = sel("C3:00"); }},
      {"answered short", [](wsim::Knobs &k) { k.raw_answers.push_back({sel("C3:00"), wrench_answer(0xC3, {0, 0})}); }},
      {"answered with the load counters' answer",
       [](wsim::Knobs &k) { k.raw_answers.push_back({sel("C3:00"), info_answer_of_sub_code(3)}); }},
  };
  const std::string given_up = "error The data read from the wrench is inconsistent. Nothing was stored.";
  for (const auto &row : rows) {
    SCOPED_TRACE(row.after_the_box);
    wsim::Knobs knobs;
    knobs.drop = sel("C3:00");
    Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
    CorvanStateMachine &c = *s.conversation;
    ASSERT_TRUE(s.run_until_call(given_up, 1, 40));
    EXPECT_EQ(s.host.count("lost connection"), 1 + CorvanStateMachine::read_attempts) << "at the start and each give-up";
    wsim::Knobs after;
    row.set(after);
    s.sim->set_knobs(after);
    const long asked = count_prefix(s.requests(false), "C3 00");
    ASSERT_TRUE(s.run_until([&] { return c.ctx.state == LSM_FIRMWARE && !c.request_open(); }, 20));
    const long ask = count_prefix(s.requests(false), "C3 00") - asked;
    EXPECT_GT(ask, 1) << "asked again";
    EXPECT_LE(ask, LSM_ANSWER_TIMEOUTS) << "no more often than a request left unanswered";
    const int lost = s.host.count("lost connection");
    ASSERT_TRUE(s.run_idle_polls(3));
    EXPECT_EQ(s.host.count("lost connection"), lost) << "the link stays";
    EXPECT_EQ(count_prefix(s.requests(false), "C3 00") - asked, ask) << "asked again on its own";
    EXPECT_EQ(count_prefix(s.requests(false), "12"), 0);
    EXPECT_EQ(s.host.count("error"), 1);
    EXPECT_FALSE(c.connected);
    EXPECT_TRUE(c.wrench_on_line());
    EXPECT_EQ(last_buttons(s), "buttons 1") << "the buttons usable";

    s.sim->set_knobs({});
    c.start_reading();  // Read Again
    EXPECT_TRUE(s.run_until_call("import_device_data")) << "Read Again reads the wrench";
    EXPECT_TRUE(c.connected);
  }
}

// The start of a save, not answered or answered by something else: it is asked again at its own pace
// within the write's own limit, not for ever; then the link gives up, or the box tells where the
// wrench answers, and the wrench's image is as it was.
TEST(WriteStart, UnansweredOrNotAnsweredByItsAnswerEndsWithinItsLimit) {
  struct Case {
    const char *fault;
    void (*set)(wsim::Knobs &);
    const std::string &told;
  } cases[] = {
      {"no answer", [](wsim::Knobs &k) { k.drop = sel("0F"); }, lost_during_transfer},
      {"the answer of a memory block",
       [](wsim::Knobs &k) { k.raw_answers.push_back({sel("0F"), wrench_answer(0x14, {0})}); }, unfitting},
  };
  for (const Case &f : cases) {
    SCOPED_TRACE(f.fault);
    wsim::Knobs knobs;
    f.set(knobs);
    Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
    CorvanStateMachine &c = *s.conversation;
    ASSERT_TRUE(s.run_until_call("show_device_messages"));
    const wsim::Bytes old_image = s.sim->state().image;
    ASSERT_TRUE(c.start_writing());
    ASSERT_TRUE(s.run_until_call(f.told, 1, 40));
    const long sent = count_prefix(s.requests(false), "0F");
    EXPECT_GT(sent, 1) << "asked again";
    EXPECT_LE(sent, Limit::transfer_answer_timeouts);
    EXPECT_EQ(s.host.count("error") + s.host.count(lost_during_transfer), 1);
    EXPECT_FALSE(c.transfer_running());
    EXPECT_EQ(s.sim->state().image, old_image);
  }
}

// The wrench answers a request of a write with the answer of another request of the write, as often
// as the link allows. Each answer closes only its own request: the open one is asked again as an
// unanswered one is, nothing else goes out, and then the box tells. The wrench holds its old image or
// the whole new one (a commit or restart takes effect though its answer is another), never a part of
// it; nothing tells the write done. After the box a Read Again and a save land whole.
enum class Write { save, deletion, refused_block };

struct ForeignCase {
  const char *name;
  const char *command;  // of the request and its own answer
  int first;            // the answers are foreign from this send of the command on
  Write write;
  int limit;  // sends before the link gives up
};

void PrintTo(const ForeignCase &c, std::ostream *os) { *os << c.name; }

class ForeignAnswer : public testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignAnswer, ClosesNoOtherRequestOfTheWrite) {
  const ForeignCase &r = GetParam();
  // The write's own answers as the wrench sends them, and the message write's, which also ends in a
  // restart.
  const std::pair<const char *, wsim::Bytes> answers[] = {
      {"0F", {}}, {"14", {0}}, {"7B", {}}, {"16", {}}, {"23", {}}};
  for (const auto &[answer, payload] : answers) {
    if (std::string(answer) == r.command) continue;
    SCOPED_TRACE(std::string("answered with ") + answer);
    wsim::Knobs knobs;
    knobs.baud = 57600;
    knobs.reboot = wsim::Reboot::Stay;
    knobs.raw_answers.push_back(
        {for_the_limit(r.command, r.first, r.limit), wrench_answer(uint8_t(std::stoul(answer, nullptr, 16)), payload)});
    if (r.write == Write::refused_block) knobs.write_status = sel("14#2");
    const bool deletion = r.write == Write::deletion;
    Session s(kestro(corvan_test::many_fasteners(15)) + (deletion ? corvan_test::two_results() : ""), knobs);
    CorvanStateMachine &c = *s.conversation;
    const wsim::Bytes old_image = s.sim->state().image;
    if (deletion) {
      delete_results_at_import(s);
    } else {
      ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 20));
      c.sequences.pop_back();
      ASSERT_TRUE(c.start_writing());
    }
    if (r.write == Write::refused_block) {
      ASSERT_TRUE(s.run_until_call("error Protokoll error:20 returned:1", 1, 20));
    }
    const int boxes = s.host.count("error");
    ASSERT_TRUE(s.run_until_call(unfitting, 1, 30));
    EXPECT_EQ(s.host.count("error"), boxes + 1);

    // Up to the box the open request was only asked again.
    const std::vector<std::string> sent = s.requests(false);
    const std::string last = sent.back();
    const long asked = std::find_if(sent.rbegin(), sent.rend(), [&](const std::string &x) { return x != last; }) -
                       sent.rbegin();
    EXPECT_EQ(last.substr(0, 2), r.command);
    EXPECT_GT(asked, 1) << "asked again";
    EXPECT_LE(asked, r.limit) << "no more often than a request left unanswered";
    EXPECT_FALSE(s.host.called("set_write_completed 1"));
    EXPECT_FALSE(s.host.called("set_status data saved"));
    EXPECT_FALSE(c.request_open());
    EXPECT_TRUE(s.sim->state().image == old_image || s.sim->state().image == c.write_image) << "never a half image";

    // Read Again shows what the wrench holds, and a save lands whole.
    s.host.on_import = [&c] { c.results_unstored = false; };
    ASSERT_TRUE(s.run_until([&] { return !c.request_open(); }, 20));
    ASSERT_TRUE(s.run_idle_polls(2));
    EXPECT_EQ(last_buttons(s), "buttons 1") << "the buttons usable";
    const int imports = s.host.count("import_device_data");
    c.start_reading();
    ASSERT_TRUE(s.run_until_call("import_device_data", imports + 1, 30));
    ASSERT_TRUE(s.run_until([&] { return !c.request_open(); }, 20));
    EXPECT_EQ(c.results.size(), std::size_t(corvan_test::result_chunks(s.sim->state().image)));
    c.sequences.pop_back();
    ASSERT_TRUE(c.start_writing());
    // (After a deletion write it ends with the commit and a new read, else with the restart.)
    ASSERT_TRUE(s.run_until([&] { return !c.write_under_way() && !c.request_open(); }, 30));
    EXPECT_EQ(s.sim->state().image, c.write_image);
    EXPECT_EQ(s.host.count("error"), boxes + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WriteRequests, ForeignAnswer,
    testing::Values(ForeignCase{"start", "0F", 1, Write::save, Limit::transfer_answer_timeouts},
                    ForeignCase{"second_block", "14", 2, Write::save, LSM_ANSWER_TIMEOUTS},
                    ForeignCase{"deletions_second_block", "14", 2, Write::deletion, LSM_ANSWER_TIMEOUTS},
                    ForeignCase{"commit", "7B", 1, Write::deletion, LSM_ANSWER_TIMEOUTS},
                    ForeignCase{"restart", "16", 1, Write::save, LSM_ANSWER_TIMEOUTS},
                    ForeignCase{"discard_after_a_refused_block", "0F", 2, Write::refused_block, LSM_ANSWER_TIMEOUTS}),
    [](const testing::TestParamInfo<ForeignCase> &info) { return std::string(info.param.name); });

// The wrench answers the second block once with the commit's answer, at the real wrench's pace: the
// block is asked again and the write goes on to its end. A save writes every block and restarts the
// wrench; the import's deletion write is told done only when the wrench has committed the image
// without the results.
TEST(StrayCommitAnswer, ToABlockIsAskedAgainAndTheWriteLandsWhole) {
  for (const bool deletion : {false, true}) {
    SCOPED_TRACE(deletion ? "the import's deletion write" : "the user's save");
    wsim::Knobs knobs;
    knobs.baud = 57600;
    knobs.reboot = wsim::Reboot::Stay;
    knobs.raw_answers.push_back({sel("14#2"), {0xAE, 0x01, 0x7B, 0x2A}});
    Session s(kestro(corvan_test::many_fasteners(15)) + (deletion ? corvan_test::two_results() : ""), knobs);
    CorvanStateMachine &c = *s.conversation;
    if (deletion) {
      delete_results_at_import(s);
      ASSERT_TRUE(s.run_until_call("set_write_completed 1", 1, 30));
      EXPECT_EQ(corvan_test::result_chunks(s.sim->state().image), 0) << "told done once committed";
      EXPECT_EQ(s.sim->state().image, c.write_image);
      ASSERT_TRUE(s.run_until_call("import_device_data", 2, 30)) << "read again after the commit";
    } else {
      ASSERT_TRUE(s.run_until_call("show_device_messages", 1, 20));
      c.sequences.pop_back();
      ASSERT_TRUE(c.start_writing());
      ASSERT_TRUE(s.run_until([&] { return count_prefix(s.requests(false), "16") == 1 && !c.request_open(); }, 30));
      EXPECT_EQ(s.sim->state().image, c.write_image);
    }
    const std::vector<std::string> sent = s.requests();
    EXPECT_GE(count_prefix(sent, "14"), 4) << "every block";
    EXPECT_EQ(count_prefix(s.requests(false), "14"), count_prefix(sent, "14") + 1) << "the second block asked again";
    EXPECT_EQ(count_prefix(sent, "7B"), deletion ? 1 : 0);
    EXPECT_FALSE(s.host.called("error"));
  }
}

}  // namespace
