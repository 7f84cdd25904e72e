// The link state machine against the simulated wrench over a pseudo-terminal:
// the COM transport reaches it through the simulator's published link.
#include "devicelink/StateMachine.h"
#include "devicelink/dump_records.h"
#include "devicelink/link_fixture.h"
#include "hang_guard.h"
#include "odd_nodes.h"
#include "temp_dir.h"
#include "platform/mstime.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A StateMachine that collects its message lines instead of printing them and deletes its own link
// when destroyed, so each test, and each row of a loop, starts from a fresh link.
class SimMachine : public StateMachine {
public:
  SimMachine() : StateMachine(0xE848, 0xE849) {}
  ~SimMachine() override { tgm_link_delete(link); }
  // Every line the machine reports is kept whole, trailing newline included, and true is returned;
  // messages is mutable because this override is const.
  bool record_line(const char *line) const override {
    messages.push_back(line);
    return true;
  }
  // Matches a whole recorded line, so the text must carry the same trailing newline the machine
  // wrote, as in "Connection lost\n".
  bool saw(const std::string &text) const { return std::find(messages.begin(), messages.end(), text) != messages.end(); }
  mutable std::vector<std::string> messages;
};

class SimulatedWrench : public ::testing::Test {
protected:
  // LS_COM0 names the same path that start() gives the simulator as its link_path, and it is set
  // here so that it is already in place when a SimMachine is constructed.
  void SetUp() override {
    name_no_ports();
    setenv("LS_COM0", (directory_.path + "/wrench").c_str(), 1);
    testing::internal::CaptureStdout();  // the transport's "open" lines
    testing::internal::CaptureStderr();  // the machine's trace lines
  }
  // Reading the captured streams ends both captures; the simulator is stopped before it is
  // destroyed.
  void TearDown() override {
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    if (simulator_)
      simulator_->stop();
    simulator_.reset();
  }

  // Must run before a SimMachine is made: the first test expects the simulator's port to be found
  // when the machine is created.
  void start(wsim::WrenchState wrench = {}) {
    wsim::Options options;
    options.link_path = directory_.path + "/wrench";
    options.transcript_path = directory_.path + "/transcript";
    simulator_ = std::make_unique<wsim::Simulator>(std::move(wrench), options);
    simulator_->start();
  }

  // Polls as the idle handler does until the state is reached; false after the time.
  static bool poll_until(SimMachine &m, int state, uint32_t within_ms = 5000) {
    // The elapsed time is taken as an unsigned difference, so a wrap of ms_ticks between the two
    // reads still gives the right interval.
    const uint32_t start = ms_ticks();
    while (m.ctx.state != state) {
      if (ms_ticks() - start > within_ms)
        return false;
      // The loop polls without sleeping until the state matches or the time runs out.
      lsm_poll(&m.ctx);
    }
    return true;
  }

  TempDir directory_;
  std::unique_ptr<wsim::Simulator> simulator_;
};

TEST_F(SimulatedWrench, ReachesTheFirmwareStateWithTheWrenchsIdentity) {
  wsim::WrenchState wrench;
  wrench.id.type = wsim::kTypeVarnholtek;
  wrench.id.serial = 987654321;
  wrench.id.hardware = 2;
  wrench.id.minor = 7;
  start(wrench);
  SimMachine m;
  ASSERT_NE(m.link->serdev, nullptr) << "the simulator's port is found at creation";
  ASSERT_TRUE(poll_until(m, LSM_FIRMWARE));
  EXPECT_EQ(uint8_t(lsm_device_type(&m.ctx)), wsim::kTypeVarnholtek);
  EXPECT_EQ(lsm_serial(&m.ctx), 987654321u);
  // The hardware byte of the device info is expected to be 27 for the hardware 2 and minor 7 set
  // above.
  EXPECT_EQ(m.ctx.device_info[LSM_INFO_HARDWARE], 27);
  // The bytes from LSM_INFO_FIRMWARE up to LSM_INFO_SERIAL must equal the simulator's default
  // firmware version, which this test leaves unset.
  EXPECT_EQ(std::vector<uint8_t>(m.ctx.device_info + LSM_INFO_FIRMWARE, m.ctx.device_info + LSM_INFO_SERIAL),
            std::vector<uint8_t>(wrench.id.firmware_version.begin(), wrench.id.firmware_version.end()));
}

TEST_F(SimulatedWrench, SilentWrenchIsLostAndFoundAgain) {
  start();
  SimMachine m;
  ASSERT_TRUE(poll_until(m, LSM_FIRMWARE));
  wsim::Knobs silent;
  // The selector "*" makes the simulator drop its answers, so the machine's requests go unanswered
  // until the knobs are reset below.
  silent.drop = wsim::Selector::parse("*");
  simulator_->set_knobs(silent);
  ASSERT_TRUE(poll_until(m, LSM_UNKNOWN));
  EXPECT_TRUE(m.saw("Connection lost\n"));
  // Thirty further polls with no answers show that the machine stays in LSM_UNKNOWN instead of
  // falling to LSM_NO_DEVICE.
  for (int i = 0; i < 30; ++i)
    lsm_poll(&m.ctx);
  EXPECT_EQ(m.ctx.state, LSM_UNKNOWN) << "unanswered device-info requests keep the state";
  simulator_->set_knobs({});
  ASSERT_TRUE(poll_until(m, LSM_FIRMWARE));
  // 123456789 is the serial of a default WrenchState, as every test here that does not set one
  // expects.
  EXPECT_EQ(lsm_serial(&m.ctx), 123456789u);
}

TEST_F(SimulatedWrench, VanishedWrenchIsFoundWhenItComesBack) {
  start();
  SimMachine m;
  ASSERT_TRUE(poll_until(m, LSM_FIRMWARE));
  // Unlike the silent case, here the port itself goes away: the machine drops serdev and reports a
  // hardware error, then finds the port again once it returns.
  simulator_->vanish(300);
  ASSERT_TRUE(poll_until(m, LSM_NO_DEVICE));
  EXPECT_EQ(m.link->serdev, nullptr);
  EXPECT_TRUE(m.saw("hardware error\n"));
  ASSERT_TRUE(poll_until(m, LSM_FIRMWARE));
  EXPECT_NE(m.link->serdev, nullptr);
  EXPECT_EQ(lsm_serial(&m.ctx), 123456789u);
}

TEST_F(SimulatedWrench, BootloaderStartsTheFirmwareWhenAskedTo) {
  wsim::WrenchState wrench;
  wrench.id.bootloader = true;
  start(wrench);
  SimMachine m;
  ASSERT_TRUE(poll_until(m, LSM_BOOTLOADER));
  // A wrench that starts in its bootloader is reported with mode byte 0.
  EXPECT_EQ(m.ctx.device_info[LSM_INFO_MODE], 0);
  // Setting the target makes the machine start the firmware, which shows up as the "STATE: Start
  // into firmware" trace line.
  lsm_set_target(&m.ctx, LSM_FIRMWARE, 0);
  ASSERT_TRUE(poll_until(m, LSM_FIRMWARE));
  EXPECT_TRUE(m.saw("STATE: Start into firmware\n"));
  EXPECT_EQ(lsm_serial(&m.ctx), 123456789u);
}

// The dump of a session holds exactly what went over the line: the host's
// telegrams whole, the wrench's bytes one record each, silent reads empty.
TEST_F(SimulatedWrench, TrafficDumpOfASession) {
  // Runs in the temporary directory so that the dump file is written there; the next test places
  // its odd nodes at ls_dump.sd under the same path.
  WorkingFolder in_folder(directory_.path);
  setenv("LS_DUMP", "1", 1);
  start();
  {
    // The machine lives only inside this block, so its link is deleted before the dump is read
    // back.
    SimMachine m;
    ASSERT_TRUE(poll_until(m, LSM_FIRMWARE));
  }
  std::string host, wrench;
  // Records starting with 'O' are the host's telegrams, kept whole and separated by ';'. Records
  // starting with 'S' are the wrench's bytes, joined together. Any other record must be the empty
  // read "T 0 00".
  for (const std::string &record : dump_records()) {
    if (record[0] == 'O')
      host += record.substr(record.rfind(' ') + 1) + ";";
    else if (record[0] == 'S')
      wrench += record.substr(record.rfind(' ') + 1);
    else
      EXPECT_EQ(record, "T 0 00");
  }
  unsetenv("LS_DUMP");
  // Only the first host telegram and its ';' are compared, which is 19 characters.
  EXPECT_EQ(host.substr(0, 19), "ab06bf0000000001" "71;");
  wsim::WrenchState state;
  // The expected answer is this prefix followed by the simulator's device-info bytes in lowercase
  // hex, searched for anywhere in the wrench's bytes.
  std::string answer = "ae16bf";
  char hex[3];
  for (uint8_t b : state.device_info_answer()) {
    // The buffer holds two hex digits plus the terminator, which snprintf counts within sizeof
    // hex.
    snprintf(hex, sizeof hex, "%02x", b);
    answer += hex;
  }
  EXPECT_NE(wrench.find(answer), std::string::npos) << wrench;
}

// Whatever stands at the dump's name that is no regular file, the port opens at once and the link
// talks without a dump, as with a dump file that cannot be made; the thing is left as it was.
TEST_F(SimulatedWrench, ADumpNameThatHoldsNoRegularFileLeavesTheLinkWithoutADump) {
  WorkingFolder in_folder(directory_.path);
  // Unsets LS_DUMP on every exit from the test, including an early return from a failed ASSERT
  // inside the loop.
  struct DumpOn {
    DumpOn() { setenv("LS_DUMP", "1", 1); }
    ~DumpOn() { unsetenv("LS_DUMP"); }
  } dump_on;
  start();
  for (const OddKindRow &row : odd_kinds()) {
    SCOPED_TRACE(row.name);
    OddNode node(row, directory_.path + "/ls_dump.sd");
    // Node kinds that could not be created at that path are skipped.
    if (!node.placed) continue;
    // The guard is checked twice, once after the port opens in the constructor and once after
    // polling, so that a block in either step is reported separately.
    HangGuard guard(10);
    SimMachine m;
    EXPECT_FALSE(guard.fired()) << "the port's opening blocked";
    ASSERT_NE(m.link->serdev, nullptr);
    EXPECT_EQ(m.link->serdev->dump, nullptr);
    EXPECT_TRUE(poll_until(m, LSM_FIRMWARE));
    EXPECT_FALSE(guard.fired()) << "the link blocked";
    // An empty changed() means the node at the dump's name was left as it was.
    EXPECT_EQ(node.changed(), "");
  }
}

}  // namespace
