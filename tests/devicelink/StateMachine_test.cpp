// The StateMachine class: the callbacks reach the virtual operations.
#include "devicelink/StateMachine.h"
#include "devicelink/link_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The device-info payload that the fake wrench returns in both tests.
const Bytes type21_info = {0x01, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x15, 0xCD, 0x5B, 0x07};

// A subclass that records what reaches it and claims the events it is told to.
class Recorder : public StateMachine {
public:
  Recorder() : StateMachine(0xE848, 0xE849) {}
  ~Recorder() override { tgm_link_delete(link); }  // the program keeps its link; a test does not

  bool record_line(const char *line) const override {
    messages.push_back(line);
    return true;
  }
  // Each override logs its event name and returns its claim flag. In these tests, a true return
  // means the machine skips its own handling of that event.
  bool state_reached() override { return record("state", claim_state); }
  bool timeout() override { return record("timeout", claim_timeout); }
  bool receive_error(int code) override { return record("error " + std::to_string(code), claim_error); }
  bool telegram_received() override { return record("telegram", claim_telegram); }
  bool send_next() override { return record("send", claim_send); }

  bool claim_state = false, claim_timeout = false, claim_error = false, claim_telegram = false, claim_send = false;
  mutable std::vector<std::string> messages;
  std::vector<std::string> events;

private:
  // Records the event in order and passes the claim back unchanged.
  bool record(const std::string &event, bool claim) {
    events.push_back(event);
    return claim;
  }
};

// Queues the chunk on the fake port before polling, so that this poll reads it.
void poll(StateMachine &m, const FakeChunk &chunk) {
  fake_script(m.link->serdev)->reads.push_back(chunk);
  lsm_poll(&m.ctx);
}

TEST(StateMachineClass, WithoutOverridesItIsThePlainMachine) {
  name_no_ports();
  testing::internal::CaptureStdout();
  // Created before the fake port is installed; the creation's stdout lines are captured and
  // discarded.
  StateMachine m(0xE848, 0xE849);
  testing::internal::GetCapturedStdout();
  FakeScript script;
  // Swaps in a fake port whose reads come from the script and whose writes land in script.written.
  m.link->serdev = fake_open(&script);
  EXPECT_EQ(m.ctx.owner, &m);
  EXPECT_EQ(m.ctx.state, LSM_NO_DEVICE);

  testing::internal::CaptureStderr();
  // An empty read, the device-info answer, then LSM_ANSWER_TIMEOUTS empty reads. The answer
  // produces "state reached 1:0", and the run of silent reads ends in "Connection lost" and
  // LSM_UNKNOWN, with two telegrams sent.
  poll(m, {{}});
  poll(m, {wrench(LSM_CMD_DEVICE_INFO, type21_info)});
  for (int i = 0; i < LSM_ANSWER_TIMEOUTS; ++i)
    poll(m, {{}});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(split_telegrams(script.written).size(), 2u);
  EXPECT_NE(err.find("\tstate reached 1:0\n"), std::string::npos);
  EXPECT_NE(err.find("Connection lost\n"), std::string::npos) << "messages go to standard error";
  EXPECT_EQ(m.ctx.state, LSM_UNKNOWN);
  // The plain StateMachine does not delete its link, so the test does it.
  tgm_link_delete(m.link);
}

TEST(StateMachineClass, EventsReachTheSubclassWhichMayClaimThem) {
  name_no_ports();
  testing::internal::CaptureStdout();
  Recorder m;
  testing::internal::GetCapturedStdout();
  FakeScript script;
  m.link->serdev = fake_open(&script);
  testing::internal::CaptureStderr();

  // Nothing is claimed yet, so a silent first poll raises state, timeout and send in that order,
  // and the machine writes one telegram itself.
  poll(m, {{}});
  EXPECT_EQ(m.events, (std::vector<std::string>{"state", "timeout", "send"}));
  EXPECT_EQ(split_telegrams(script.written).size(), 1u) << "unclaimed: the machine sends";

  m.events.clear();
  m.claim_telegram = true;
  // A claimed telegram is not taken by the machine: the state stays LSM_UNKNOWN, but the machine
  // still sends.
  poll(m, {wrench(LSM_CMD_DEVICE_INFO, type21_info)});
  EXPECT_EQ(m.events, (std::vector<std::string>{"telegram", "send"}));
  EXPECT_EQ(m.ctx.state, LSM_UNKNOWN) << "a claimed telegram is left to the subclass";
  EXPECT_EQ(split_telegrams(script.written).size(), 2u);

  m.events.clear();
  m.claim_telegram = false;
  m.claim_send = true;
  // The same answer, now unclaimed, brings LSM_FIRMWARE. The claimed send and the later claimed
  // timeout add no telegram, so the count stays at 2.
  poll(m, {wrench(LSM_CMD_DEVICE_INFO, type21_info)});
  EXPECT_EQ(m.ctx.state, LSM_FIRMWARE);
  m.claim_timeout = true;
  poll(m, {{}});
  EXPECT_EQ(m.events, (std::vector<std::string>{"telegram", "state", "send", "timeout"}));
  EXPECT_EQ(split_telegrams(script.written).size(), 2u) << "claimed sends and time-outs send nothing";

  m.events.clear();
  m.claim_state = true;
  m.claim_error = true;
  // A stray 0x55 byte gives error -2 and the "noise" message. The read that returns -1 gives error
  // -7, "hardware error" and LSM_NO_DEVICE, while the claimed state event sits between the two
  // errors.
  poll(m, {{0x55}});
  poll(m, {{}, -1});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.events, (std::vector<std::string>{"error -2", "state", "error -7"}));
  EXPECT_EQ(m.ctx.state, LSM_NO_DEVICE);
  EXPECT_EQ(m.messages, (std::vector<std::string>{"noise\n", "hardware error\n"}));
}

}  // namespace
