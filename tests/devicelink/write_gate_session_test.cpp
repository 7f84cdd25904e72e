// Which memory writes reach the simulated wrench: the image replaces the wrench's whole memory, so
// it is built only from this connection's read of the wrench on the line that reached the end of
// the memory. A save the link drops after it was asked for is told.

#include "corvan_session.h"

#include <gtest/gtest.h>

#include <algorithm>

using corvan_test::kestro;
using corvan_test::Session;

namespace {

const std::string not_read =
    "error The wrench has not been read completely. Saving data not possible. Read the wrench again first.";

wsim::Selector sel(const char *text) { return wsim::Selector::parse(text); }

std::string example_wrench() { return kestro(corvan_test::fasteners_and_sequences()) + corvan_test::two_results(); }

// The device-information answer of another wrench: the example's, with another serial.
wsim::Bytes other_wrench_info(uint32_t serial) {
  wsim::WrenchState other = wsim::parse_description(example_wrench());
  other.id.serial = serial;
  wsim::Telegram t;
  t.command = 0xBF;
  t.payload = other.device_info_answer();
  return wsim::encode(t);
}

// The wrench refuses the language request of the read after the connection's: every one from the
// second on, since the connection's own may have gone out twice when the wrench answered late.
void refuse_second_language_request(Session &s) {
  wsim::Knobs k;
  k.language_error = sel("15:02#2-");
  s.sim->set_knobs(k);
}

long count_of(const std::vector<std::string> &requests, const std::string &request) {
  return std::count(requests.begin(), requests.end(), request);
}

// Whatever stopped the read, or put another wrench on the line after it, no write goes out: the
// box says the wrench must be read completely, the wrench keeps its image byte for byte, and a
// message acknowledged meanwhile changes only the message block. A read again on a clean line
// lets the save through.
TEST(WriteGate, OnlyAWholeReadOfTheWrenchOnTheLineIsWritten) {
  struct Case {
    const char *fault;
    void (*connect)(wsim::Knobs &);  // the line at the connection
    // after the connection's read ended (with its box, or whole): what comes then
    void (*after_read)(Session &);
    const char *told;  // the box that ended the read, if one did
  } cases[] = {
      {"language refused at the connection", [](wsim::Knobs &k) { k.language_error = sel("15#1"); }, nullptr,
       "error Protokoll error:21:2"},
      {"short clock answer at the connection",
       [](wsim::Knobs &k) { k.raw_answers.push_back({sel("21"), {0xAE, 0x02, 0x21, 0x00, 0xD1}}); }, nullptr,
       "error The wrench's answer is incomplete. Data transfer incomplete."},
      {"read again and its language refused", nullptr,
       [](Session &s) {
         refuse_second_language_request(s);
         s.conversation->start_reading();
       },
       "error Protokoll error:21:2"},
      {"the wrench back on the line and its language refused", nullptr,
       [](Session &s) {
         refuse_second_language_request(s);
         s.sim->vanish(300);
       },
       "error Protokoll error:21:2"},
      {"another wrench on the line after a whole read", nullptr,
       [](Session &s) {
         wsim::Knobs k;
         k.raw_answers.push_back({sel("C3"), other_wrench_info(555)});
         s.sim->set_knobs(k);
         ASSERT_TRUE(s.run_until([&] { return lsm_serial(&s.conversation->ctx) == 555; }));
       },
       nullptr},
  };
  for (const Case &f : cases) {
    SCOPED_TRACE(f.fault);
    wsim::Knobs knobs;
    if (f.connect) f.connect(knobs);
    Session s(example_wrench(), knobs);
    CorvanStateMachine &c = *s.conversation;
    // The import stores the results of a whole read.
    s.host.on_import = [&] { c.results_unstored = false; };
    const wsim::Bytes image = s.sim->state().image;
    if (f.after_read) {
      ASSERT_TRUE(s.run_until_call("show_device_messages"));
      f.after_read(s);
    }
    if (f.told) {
      ASSERT_TRUE(s.run_until_call(f.told, 1, 20));
    }
    ASSERT_TRUE(s.run_until([&] { return !c.request_open(); }, 20));

    const int boxes = s.host.count("error");
    EXPECT_FALSE(c.start_writing());
    EXPECT_EQ(s.host.count("error"), boxes + 1);
    EXPECT_EQ(s.host.calls.back(), not_read);
    ASSERT_TRUE(s.run_idle_polls(2));
    EXPECT_EQ(count_of(s.requests(), "0F"), 0);
    EXPECT_EQ(s.sim->state().image, image);

    // Acknowledging a message writes only its block, and reads nothing.
    wsim::Knobs clean;
    clean.reboot = wsim::Reboot::Stay;
    s.sim->set_knobs(clean);
    std::array<uint8_t, 64> acknowledged = s.sim->state().messages;
    acknowledged[2] ^= 0x20;
    c.messages = acknowledged;
    c.request_set_messages();
    ASSERT_TRUE(s.run_until([&] { return count_of(s.requests(), "16") == 1 && !c.request_open(); }, 20));
    EXPECT_EQ(s.sim->state().messages, acknowledged);
    EXPECT_EQ(s.sim->state().image, image);
    EXPECT_FALSE(c.start_writing()) << "still not read";

    const int imports = s.host.count("import_device_data");
    c.start_reading();
    ASSERT_TRUE(s.run_until_call("import_device_data", imports + 1, 20));
    ASSERT_TRUE(s.run_until([&] { return !c.request_open(); }));
    c.sequences.pop_back();
    ASSERT_TRUE(c.start_writing());
    ASSERT_TRUE(s.run_until([&] { return count_of(s.requests(), "16") == 2 && !c.request_open(); }, 20));
    EXPECT_EQ(s.sim->state().image, c.write_image);
    EXPECT_NE(s.sim->state().image, image);
  }
}

// The user's save waits for the lock asked before it, and the wrench drops off the line before
// the lock's answer: the save is lost with the link, and the user is told so.
TEST(WriteGate, ASaveWaitingWhenTheLinkGoesIsToldAsCut) {
  wsim::Knobs knobs;
  knobs.vanish = sel("DE#1");
  knobs.vanish_ms = 300;
  Session s(kestro(corvan_test::fasteners_and_sequences()), knobs);
  CorvanStateMachine &c = *s.conversation;
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  ASSERT_TRUE(s.run_until([&] { return !c.request_open(); }));
  const wsim::Bytes image = s.sim->state().image;
  c.request_lock(CorvanStateMachine::LockRequest::lock);
  c.sequences.pop_back();
  ASSERT_TRUE(c.start_writing());
  const int lost = s.host.count("lost connection");
  ASSERT_TRUE(s.run_until_call("lost connection", lost + 1, 20));
  EXPECT_EQ(s.host.count("lost connection during a transfer"), 1);
  // Read again at its next connection, the wrench got nothing of the save.
  ASSERT_TRUE(s.run_until_call("show_device_messages", 2, 20));
  EXPECT_EQ(count_of(s.requests(), "0F"), 0);
  EXPECT_EQ(s.sim->state().image, image);
}

}  // namespace
