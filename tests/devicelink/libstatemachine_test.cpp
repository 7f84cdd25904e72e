// The link state machine over a scripted transport: each poll reads one scripted chunk.
#include "devicelink/libstatemachine.h"
#include "devicelink/link_fixture.h"
#include "platform/mstime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Bytes device_info_request = {0xAB, 0x06, 0xBF, 0, 0, 0, 0, 0x01, 0x71};
// Answer of a type 21 wrench with serial 123456789 (15 CD 5B 07), 21 payload bytes.
const Bytes type21_info = {0x01, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x15, 0xCD, 0x5B, 0x07, 0x05, 0, 0, 0, 0, 0};

class Machine : public ::testing::Test {
protected:
  void SetUp() override {
    link_ = unconnected_link();
    attach();
    lsm_init(&ctx_, this, &recording, link_);
  }
  void TearDown() override { tgm_link_delete(link_); }

  void attach() {
    ls_close(link_->serdev);
    script_ = FakeScript{};
    // Closes whatever transport the link holds and opens a fake one over a fresh script, so the
    // reads, the written bytes and the close count start over; the table cases call it to begin
    // each case from an empty script.
    link_->serdev = fake_open(&script_);
  }
  void poll(const FakeChunk &chunk) {
    // The chunk is queued before the poll, so that poll reads exactly this chunk and nothing left
    // over.
    script_.reads.push_back(chunk);
    lsm_poll(&ctx_);
  }
  void silence(int polls = 1) {
    // An empty chunk is a read time-out: the first one from LSM_NO_DEVICE sends the device-info
    // request, and later ones count down answer_timeouts_left.
    for (int i = 0; i < polls; ++i)
      poll({{}});
  }
  // Frames the command and payload as the wrench would send them, then polls once with that
  // telegram as the chunk.
  void answer(unsigned char command, const Bytes &payload = {}) { poll({wrench(command, payload)}); }
  // From state 4 to the firmware state of a type 21 wrench.
  void connect() {
    // This silent poll makes the machine write the device-info request that the next line answers.
    silence();
    answer(LSM_CMD_DEVICE_INFO, type21_info);
    ASSERT_EQ(ctx_.state, LSM_FIRMWARE);
    // Clearing the written bytes and the messages here means a case sees only what its own steps
    // produced.
    script_.written.clear();
    messages_.clear();
  }
  // The raw written bytes cut at telegram boundaries, so tests can compare whole requests.
  std::vector<Bytes> sent() const { return split_telegrams(script_.written); }

  // lsm_init stores the fixture pointer as the owner, so the static callbacks reach the fixture's
  // fields through it.
  static Machine *self(lsm_context *ctx) { return static_cast<Machine *>(ctx->owner); }
  static const lsm_callbacks recording;

  tgm_link *link_ = nullptr;
  FakeScript script_;
  lsm_context ctx_{};
  std::vector<std::string> messages_;
  bool claim_telegrams_ = false;  // the owner's telegram_received answers "handled"
};

// Only two slots depend on the fixture: the one given text records it and returns true, and the
// fifth returns claim_telegrams_. The rest report nothing handled.
const lsm_callbacks Machine::recording = {
    [](lsm_context *) {},
    [](lsm_context *ctx, const char *text) {
      self(ctx)->messages_.push_back(text);
      return true;
    },
    [](lsm_context *) { return false; },
    [](lsm_context *) { return false; },
    [](lsm_context *ctx) { return self(ctx)->claim_telegrams_; },
    [](lsm_context *) { return false; },
    [](lsm_context *, int) { return false; },
};

TEST_F(Machine, FindsTheWrenchLearnsItAndLosesItAfterTenTimeouts) {
  EXPECT_EQ(ctx_.state, LSM_NO_DEVICE);
  silence();
  EXPECT_EQ(ctx_.state, LSM_UNKNOWN);
  // The single silent poll from LSM_NO_DEVICE must write exactly one telegram, the request at the
  // top of the file.
  EXPECT_EQ(sent(), std::vector<Bytes>{device_info_request});

  answer(LSM_CMD_DEVICE_INFO, type21_info);
  EXPECT_EQ(wrench(LSM_CMD_DEVICE_INFO, type21_info),
            (Bytes{0xAE, 0x16, 0xBF, 0x01, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x15, 0xCD, 0x5B, 0x07, 0x05, 0, 0, 0, 0, 0, 0xE2}));
  EXPECT_EQ(ctx_.state, LSM_FIRMWARE);
  EXPECT_EQ(lsm_device_type(&ctx_), DeviceType::kestro_q87);
  EXPECT_EQ(lsm_serial(&ctx_), 123456789u);
  EXPECT_EQ(sent().size(), 1u) << "in the firmware state the owner decides what is sent";

  // Nine time-outs leave the firmware state standing, and the tenth below loses the wrench, with
  // "Connection lost" the only message.
  silence(9);
  EXPECT_EQ(ctx_.state, LSM_FIRMWARE);
  EXPECT_TRUE(messages_.empty());
  silence();
  EXPECT_EQ(ctx_.state, LSM_UNKNOWN);
  EXPECT_EQ(messages_, std::vector<std::string>{"Connection lost\n"});
  // Losing the link also forgets the learned type, so lsm_device_type falls back to unknown.
  EXPECT_EQ(lsm_device_type(&ctx_), DeviceType::unknown);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1][7], 2) << "the request after the loss carries the next sequence number";

  answer(LSM_CMD_DEVICE_INFO, type21_info);
  EXPECT_EQ(ctx_.state, LSM_FIRMWARE);
}

// The count of time-outs before the link gives up starts over only with an answer: the link's own
// answers reset it, and a telegram the owner handles leaves it to the owner, which does not reset it
// for one it drops as answering nothing.
TEST_F(Machine, OnlyAnAnswerResetsTheCountBeforeTheLinkGivesUp) {
  // connect() leaves the count full and clears the output, so the arithmetic below starts at
  // LSM_ANSWER_TIMEOUTS.
  connect();
  silence(3);
  ASSERT_EQ(ctx_.answer_timeouts_left, LSM_ANSWER_TIMEOUTS - 3);
  answer(LSM_CMD_QUIET);
  EXPECT_EQ(ctx_.answer_timeouts_left, LSM_ANSWER_TIMEOUTS) << "one of the link's own answers";

  silence(3);
  // From here the owner claims each telegram, so the machine leaves the count alone: five
  // telegrams later it is still three short.
  claim_telegrams_ = true;
  for (int i = 0; i < 5; ++i)
    answer(0x15, {0x05, 0x00, 0x44, 0x45});
  EXPECT_EQ(ctx_.answer_timeouts_left, LSM_ANSWER_TIMEOUTS - 3) << "left to the owner";
  // With the count left at three short, exactly the remaining time-outs end the link.
  silence(LSM_ANSWER_TIMEOUTS - 3);
  EXPECT_EQ(ctx_.state, LSM_UNKNOWN);
  EXPECT_EQ(messages_, std::vector<std::string>{"Connection lost\n"});

  claim_telegrams_ = false;
  answer(LSM_CMD_DEVICE_INFO, type21_info);
  EXPECT_EQ(ctx_.answer_timeouts_left, LSM_ANSWER_TIMEOUTS);
  // A probe answer sets the count to LSM_PROBE_TIMEOUTS rather than LSM_ANSWER_TIMEOUTS.
  answer(LSM_CMD_PROBE, {1, 2, 3, 4});
  EXPECT_EQ(ctx_.answer_timeouts_left, LSM_PROBE_TIMEOUTS);
}

TEST_F(Machine, DeviceInfoAnswers) {
  const struct {
    const char *what;
    Bytes payload;
    int state;
    DeviceType type;
    uint8_t hardware, extra;
    uint32_t serial;
  } cases[] = {
      {"firmware, type 21", type21_info, LSM_FIRMWARE, DeviceType::kestro_q87, 0, 5, 123456789},
      {"bootloader", {0, 21, 3, 0, 0, 1, 0, 0, 1, 2, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 7}, LSM_BOOTLOADER, DeviceType::kestro_q87, 37, 9, 1},
      {"revision of type 20 gets its minor digit", {1, 20, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 3}, LSM_FIRMWARE, DeviceType::varnholtek_q87, 23, 0, 4},
      {"other types keep the revision", {1, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 3}, LSM_FIRMWARE, DeviceType(5), 2, 0, 4},
      {"shortest answer", {1, 21, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}, LSM_FIRMWARE, DeviceType::kestro_q87, 2, 0, 4},
      {"too short: not parsed", {1, 21, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0}, LSM_UNKNOWN, DeviceType::unknown, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case re-inits the context and re-attaches a fresh script, so nothing learned in one
    // case carries into the next.
    lsm_init(&ctx_, this, &recording, link_);
    attach();
    messages_.clear();
    silence();
    // Stderr is captured around the answer alone, so the trace line checked below belongs to this
    // case.
    testing::internal::CaptureStderr();
    answer(LSM_CMD_DEVICE_INFO, c.payload);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ctx_.state, c.state);
    EXPECT_EQ(lsm_device_type(&ctx_), c.type);
    EXPECT_EQ(ctx_.device_info[LSM_INFO_HARDWARE], c.hardware);
    EXPECT_EQ(ctx_.device_info[LSM_INFO_EXTRA], c.extra);
    EXPECT_EQ(lsm_serial(&ctx_), c.serial);
    if (c.state == LSM_UNKNOWN) {
      EXPECT_EQ(messages_, std::vector<std::string>{"Unrecognized Answer\n"});
    } else {
      // A parsed answer leaves a debug line naming its first payload byte, for bootloader and
      // firmware alike.
      EXPECT_NE(err.find("\treceived BL_GET_DEVICE_INFO " + std::to_string(c.payload[0])), std::string::npos);
    }
  }
  // Versions as the wrench sends them: bootloader then firmware, four bytes each.
  EXPECT_EQ(Bytes(ctx_.device_info + LSM_INFO_BOOTLOADER, ctx_.device_info + LSM_INFO_SERIAL),
            Bytes(type21_info.begin() + 3, type21_info.begin() + 11));
}

TEST_F(Machine, OtherAnswersFromTheFirmwareState) {
  const struct {
    const char *what;
    unsigned char command;
    Bytes payload;
    int state;
    DeviceType type;
    uint32_t serial;
    const char *message;
  } cases[] = {
      {"old serial, all ones", LSM_CMD_OLD_SERIAL, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}, LSM_FIRMWARE, DeviceType::old_serial_answer, 0xFFFFFFFF, nullptr},
      {"old serial, all zeros", LSM_CMD_OLD_SERIAL, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, LSM_FIRMWARE, DeviceType::old_serial_answer, 0, nullptr},
      {"old serial, one byte", LSM_CMD_OLD_SERIAL, {0x01, 0x80, 0, 0, 0, 0, 0, 0}, LSM_FIRMWARE, DeviceType::old_serial_answer, 0x81, nullptr},
      {"old serial, cut short", LSM_CMD_OLD_SERIAL, {0x01, 0x80}, LSM_FIRMWARE, DeviceType::kestro_q87, 123456789, "Unrecognized Answer\n"},
      {"old type 10", LSM_CMD_OLD_TYPE, {10}, LSM_FIRMWARE, DeviceType::old_type_answer, 123456789, nullptr},
      {"old type 9", LSM_CMD_OLD_TYPE, {9}, LSM_FIRMWARE, DeviceType::kestro_q87, 123456789, nullptr},
      {"detect answer 0", LSM_CMD_DETECT, {0}, LSM_FIRMWARE, DeviceType::detect_answer_0, 123456789, nullptr},
      {"detect answer 1", LSM_CMD_DETECT, {1}, LSM_FIRMWARE, DeviceType::detect_answer_other, 123456789, nullptr},
      {"firmware starts", LSM_CMD_START_FIRMWARE, {}, LSM_UNKNOWN, DeviceType::unknown, 0, nullptr},
      {"restart, silently", LSM_CMD_RESTART, {}, LSM_UNKNOWN, DeviceType::kestro_q87, 123456789, nullptr},
      {"no effect", LSM_CMD_QUIET, {}, LSM_FIRMWARE, DeviceType::kestro_q87, 123456789, nullptr},
      {"unknown command", 0x77, {1, 2}, LSM_FIRMWARE, DeviceType::kestro_q87, 123456789, "Unrecognized Answer\n"},
      {"pong", TGM_PONG_COMMAND, {}, LSM_FIRMWARE, DeviceType::kestro_q87, 123456789, nullptr},
      {"device information again", LSM_CMD_DEVICE_INFO, type21_info, LSM_FIRMWARE, DeviceType::kestro_q87, 123456789, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    lsm_init(&ctx_, this, &recording, link_);
    attach();
    // Every case starts from the firmware state of the type 21 wrench with serial 123456789, so an
    // unchanged row expects those values.
    connect();
    testing::internal::CaptureStderr();
    answer(c.command, c.payload);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ctx_.state, c.state);
    EXPECT_EQ(lsm_device_type(&ctx_), c.type);
    EXPECT_EQ(lsm_serial(&ctx_), c.serial);
    EXPECT_EQ(messages_, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // The firmware state set again tells nothing: a line that sends such an answer with every
    // telegram would tell it each time.
    if (c.command == LSM_CMD_RESTART || c.state == LSM_FIRMWARE) {
      EXPECT_EQ(err.find("state reached"), std::string::npos) << err;
    } else {
      EXPECT_NE(err.find("\tstate reached 0:0\n"), std::string::npos) << err;
    }
  }
}

TEST_F(Machine, OldBootloaderPongEndsInTheFirmwareState) {
  silence();
  testing::internal::CaptureStderr();
  // A bare pong, not framed as a wrench telegram, in the unknown state passes through state 3 to
  // state 1 within this one poll, per the trace below.
  poll({{TGM_PONG}});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ctx_.state, LSM_FIRMWARE);
  EXPECT_NE(err.find("\treceived old bl pong\n\tstate reached 3:0\n\tstate reached 1:0\n"), std::string::npos) << err;
}

TEST_F(Machine, ProbeAnswerAsksForTheOldTypeUntilThreeTimeouts) {
  silence();
  script_.written.clear();
  // The four probe bytes come back unchanged as the payload of the detect request, and the target
  // sub-state becomes 2.
  answer(LSM_CMD_PROBE, {0x15, 0xCD, 0x5B, 0x07});
  EXPECT_EQ(ctx_.target, LSM_UNKNOWN);
  EXPECT_EQ(ctx_.target_sub_state, 2);
  EXPECT_EQ(sent(), std::vector<Bytes>{telegram(TGM_START_HOST, LSM_CMD_DETECT, {0x15, 0xCD, 0x5B, 0x07})});
  EXPECT_EQ(messages_, std::vector<std::string>{"Try to detect Q85/Q83\n"});
  // Two more time-outs repeat the detect request, one telegram each (three in all). The third
  // time-out gives up, resets the sub-state to 0 and asks for the device info again.
  silence(2);
  EXPECT_EQ(ctx_.target_sub_state, 2);
  EXPECT_EQ(sent().size(), 3u) << "each time-out repeats the request";
  silence();
  EXPECT_EQ(ctx_.target_sub_state, 0);
  EXPECT_EQ(ctx_.state, LSM_UNKNOWN);
  EXPECT_EQ(messages_.back(), "Connection lost\n");
  EXPECT_EQ(sent().back()[2], LSM_CMD_DEVICE_INFO) << "back to asking for the device info";
}

TEST_F(Machine, BootloaderIsAskedToStartTheFirmwareOnlyWhenThatIsTheTarget) {
  silence();
  Bytes info = type21_info;
  // A zero first byte makes the same answer a bootloader one.
  info[0] = 0;
  answer(LSM_CMD_DEVICE_INFO, info);
  ASSERT_EQ(ctx_.state, LSM_BOOTLOADER);
  script_.written.clear();
  silence();
  EXPECT_TRUE(script_.written.empty()) << "a wrench found in its bootloader is left there";
  // Only once the target is the firmware does the next silent poll ask the bootloader to start it,
  // with the serial bytes as payload.
  lsm_set_target(&ctx_, LSM_FIRMWARE, 0);
  silence();
  EXPECT_EQ(sent(), std::vector<Bytes>{telegram(TGM_START_HOST, LSM_CMD_START_FIRMWARE, {0x15, 0xCD, 0x5B, 0x07})});
  EXPECT_EQ(messages_.back(), "STATE: Start into firmware\n");
  answer(LSM_CMD_START_FIRMWARE);
  EXPECT_EQ(ctx_.state, LSM_UNKNOWN);
  EXPECT_EQ(sent().back()[2], LSM_CMD_DEVICE_INFO);
}

TEST_F(Machine, QuietCountLetsTimeoutsPassAndHoldsSending) {
  connect();
  // With a quiet count of 3, the first two time-outs pass silently and uncounted. The third is
  // handled and costs one from answer_timeouts_left.
  ctx_.quiet_count = 3;
  testing::internal::CaptureStderr();
  silence(2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ctx_.answer_timeouts_left, LSM_ANSWER_TIMEOUTS);
  testing::internal::CaptureStderr();
  silence();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\thandle timeout\n");
  EXPECT_EQ(ctx_.answer_timeouts_left, LSM_ANSWER_TIMEOUTS - 1);

  lsm_set_state(&ctx_, LSM_UNKNOWN, 0);
  ctx_.quiet_count = 2;
  // Even in the unknown state, which otherwise answers a time-out with a request, a telegram
  // received while quiet sends nothing.
  answer(LSM_CMD_QUIET);
  EXPECT_TRUE(script_.written.empty()) << "nothing is sent after a telegram while quiet";
  answer(LSM_CMD_QUIET);
  EXPECT_TRUE(script_.written.empty());
}

// A read time-out is a read time-out's time on the clock: a line that sends faster than that (noise
// bytes, telegrams the owner takes for no answer) runs the quiet count down all the same, and the
// link gives up after its ten time-outs. The clock moves only when the case turns it.
TEST_F(Machine, AWaitRunsOutByTheClockWhateverTheLineSends) {
  struct StepClock : PcClock {
    uint32_t ms = 4000000000u;  // near the wrap of the tick count
    uint32_t steady_ms() const override { return ms; }
  } clock;
  // Installing the step clock means time moves only through clock.ms below.
  ctx_.clock = &clock;
  // The three kinds of chatter are one noise byte, an answer the link handles itself, and a
  // telegram with an unhandled command.
  const std::vector<FakeChunk> chatters = {{{0x55}}, {wrench(LSM_CMD_QUIET)}, {wrench(0x12, {0x00})}};
  for (const FakeChunk &chatter : chatters) {
    SCOPED_TRACE(chatter.bytes.size());
    connect();
    claim_telegrams_ = true;  // taken for no answer, as the conversation drops a stray telegram
    testing::internal::CaptureStderr();
    silence();  // a read time-out: the next begins
    // The count after that first time-out, so the check below sees exactly one more.
    const int left = ctx_.answer_timeouts_left;
    ctx_.quiet_count = 3;
    // Fifty polls at a frozen clock move nothing, however much the line sends.
    for (int i = 0; i < 50; ++i) poll(chatter);
    EXPECT_EQ(ctx_.quiet_count, 3) << "no time passed";
    EXPECT_TRUE(script_.written.empty());
    // 9 ms of a 10 ms read time-out pass in steps of 1 ms: still the first.
    for (int i = 0; i < 9; ++i) {
      clock.ms += 1;
      poll(chatter);
    }
    EXPECT_EQ(ctx_.quiet_count, 3);
    // The tenth millisecond completes the 10 ms wait, and the quiet count drops from 3 to 2.
    clock.ms += 1;
    poll(chatter);
    EXPECT_EQ(ctx_.quiet_count, 2);
    // Twenty more milliseconds are two more waits. The quiet count is then spent, so the third
    // wait, at 30 ms, is the one time-out counted.
    for (int i = 0; i < 20; ++i) {
      clock.ms += 1;
      poll(chatter);
    }
    EXPECT_EQ(ctx_.answer_timeouts_left, left - 1) << "the wait ran out: one time-out counted";
    EXPECT_EQ(ctx_.state, LSM_FIRMWARE);
    // Unanswered while the chatter goes on: ten time-outs of 10 ms each, and the link gives up.
    for (int i = 0; i < 10 * LSM_ANSWER_TIMEOUTS && ctx_.state == LSM_FIRMWARE; ++i) {
      clock.ms += 1;
      poll(chatter);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ctx_.state, LSM_UNKNOWN);
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back(), "Connection lost\n");
    claim_telegrams_ = false;
    // Back to LSM_NO_DEVICE with a full count, so the next chatter's connect() starts as the first
    // one did.
    lsm_set_state(&ctx_, LSM_NO_DEVICE, 0);
    ctx_.answer_timeouts_left = LSM_ANSWER_TIMEOUTS;
  }
}

TEST_F(Machine, ReceiveErrorsAreReportedOnceUntilTheNextTelegramOrTimeout) {
  connect();
  testing::internal::CaptureStderr();
  poll({{0x55}});
  poll({{0x55}});
  // The trace: the second 0x55 is suppressed as a repeat, while the bad length and the bad
  // checksum are new kinds. The noise right after the checksum error is still in the same stretch,
  // so it stays silent. Only a time-out or a telegram opens a new stretch, as shown below.
  poll({{0xAE, 0x00}});
  poll({{0xAE, 0x02, 0x10, 0x07, 0x00}});
  poll({{0x55}});
  silence();
  poll({{0x55}});
  answer(LSM_CMD_QUIET);
  poll({{0x55}});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages_, (std::vector<std::string>{"noise\n", "illegal length\n", "checksum error\n", "noise\n", "noise\n"}));
  EXPECT_EQ(ctx_.state, LSM_FIRMWARE);
}

TEST_F(Machine, TransportErrorsGoToNoDeviceAndTheMachineWaits) {
  // The pauses are taken on the machine's clock.
  struct PauseClock : PcClock {
    mutable std::vector<uint32_t> pauses;
    void sleep(uint32_t ms) const override { pauses.push_back(ms); }
  } clock;
  ctx_.clock = &clock;
  connect();
  testing::internal::CaptureStderr();
  // A chunk carrying -1 makes the read fail. The machine closes the fake once, drops the transport
  // pointer, reports a hardware error and pauses 10 ms on its clock.
  poll({{}, -1});
  EXPECT_EQ(ctx_.state, LSM_NO_DEVICE);
  EXPECT_EQ(script_.closed, 1);
  EXPECT_EQ(link_->serdev, nullptr);
  EXPECT_EQ(messages_, std::vector<std::string>{"hardware error\n"});
  EXPECT_EQ(clock.pauses, std::vector<uint32_t>{10});

  // With no transport to open, each poll pauses another 10 ms without repeating the message.
  lsm_poll(&ctx_);  // nothing to open
  EXPECT_EQ(clock.pauses, (std::vector<uint32_t>{10, 10}));
  EXPECT_EQ(ctx_.state, LSM_NO_DEVICE);
  EXPECT_EQ(messages_.size(), 1u) << "reported once";

  // A new transport ends the wait: the next silent poll reaches the unknown state and sends one
  // request.
  attach();
  silence();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ctx_.state, LSM_UNKNOWN);
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Machine, TargetDebugLineFollowsTheVariableAtFirstUse) {
  // The variable is read at the first lsm_set_target, while it is unset. Setting it afterwards
  // brings no debug line, though the target is still stored.
  unsetenv("LSM_STS_DEBUG");
  testing::internal::CaptureStderr();
  lsm_set_target(&ctx_, LSM_FIRMWARE, 3);
  setenv("LSM_STS_DEBUG", "1", 1);
  lsm_set_target(&ctx_, LSM_FIRMWARE, 4);
  unsetenv("LSM_STS_DEBUG");  // for the cases after this one and the programs they start
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ctx_.target, LSM_FIRMWARE);
  EXPECT_EQ(ctx_.target_sub_state, 4);
}

}  // namespace
