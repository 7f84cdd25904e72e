// The wrench boundary: a save writes what the user sees or refuses with the range box, and then
// sends nothing. Fastener settings come from stored rows, as the program makes them, and are saved
// to the simulated wrench over its pseudo-terminal.

#include "corvan_session.h"

#include "records/JointSettingRecord.h"
#include "records/wrench_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using corvan_test::Session;

struct Boundary {
  const char *what;
  int range;         // the wrench's range code
  uint32_t nominal;  // 0.001 N·m
  std::function<void(JointSettingColumns &)> set;
  bool saved;
};

void PrintTo(const Boundary &b, std::ostream *os) { *os << b.what; }

class WrenchBoundary : public testing::TestWithParam<Boundary> {};

std::string wrench(int range, uint32_t nominal) {
  std::string d = corvan_test::kestro(corvan_test::fasteners_and_sequences());
  d.replace(d.find("range = 20000"), 13, "range = " + std::to_string(range));
  d.replace(d.find("nominal = 200000"), 16, "nominal = " + std::to_string(nominal));
  return d;
}

TEST_P(WrenchBoundary, SaveWritesWhatTheUserSeesOrNothing) {
  const Boundary &b = GetParam();
  Session s(wrench(b.range, b.nominal));
  ASSERT_TRUE(s.run_until_call("show_device_messages"));
  const std::vector<uint8_t> before = s.sim->state().image;

  JointSettingColumns row;  // M8 as stored: 25 N·m, ±10 %
  row.name = "M8";
  row.unit = 0;
  row.method = 2;
  row.tolerance_fun = 1;
  row.torque = row.joining_torque = 25;
  row.tol_lower = row.tol_upper = 10;
  row.attention = 80;
  row.extension = 1.9;
  b.set(row);
  CorvanStateMachine &c = *s.conversation;
  c.joint_settings[0] = joint_setting_from_columns(row);
  // The other fastener in the middle of the wrench's range, so that only M8 decides.
  const auto range = range_in_milli_newton_metres(b.range, 0, b.nominal);
  ASSERT_TRUE(range);
  c.joint_settings[1].block.Torque_Set_Point = c.joint_settings[1].block.Joining_Torque = (range->first + range->second) / 2;

  const bool started = c.start_writing();
  EXPECT_EQ(started, b.saved);
  const std::string box = "error There are target values out of device measure range. Saving data not possible";
  if (!b.saved) {
    EXPECT_TRUE(s.host.called(box));
    ASSERT_TRUE(s.run_idle_polls(2));
    const auto r = s.requests();
    EXPECT_EQ(std::count(r.begin(), r.end(), "0F"), 0);
    EXPECT_EQ(s.sim->state().image, before);
    return;
  }
  EXPECT_FALSE(s.host.called(box));
  const std::vector<uint8_t> built = c.write_image;
  ASSERT_TRUE(s.run_until([&] { return c.ctx.state == LSM_NO_DEVICE; }, 20));
  EXPECT_EQ(s.sim->state().image, built);
  // The fastener as written reads back as the row gave it.
  JointSettingBlock stored = joint_setting_from_columns(row).block;
  bool found = false;
  for (std::size_t pos = 0; pos + 26 <= built.size(); pos += WrenchMemory::chunk_size(&built[pos])) {
    if (built[pos] != WrenchMemory::chunk_fastener || built[pos + 3] != stored.Attention) continue;
    const JointSettingBlock w = JointSettingBlock::from_bytes(&built[pos], 26);
    found = w.Torque_Set_Point == stored.Torque_Set_Point && w.Angle_Set_Point == stored.Angle_Set_Point &&
            w.Upper_Tolerance_Limit_Torque == stored.Upper_Tolerance_Limit_Torque;
    if (found) break;
  }
  EXPECT_TRUE(found);
}

// Rows of one field set to a value.
std::function<void(JointSettingColumns &)> angle(double degrees) {
  return [degrees](JointSettingColumns &r) {
    r.method = 8;  // Torque(+Angle): the angle set point is written
    r.angle = degrees;
  };
}
std::function<void(JointSettingColumns &)> ft_oz(double newton_metres) {
  return [newton_metres](JointSettingColumns &r) {
    r.unit = 3;
    r.torque = newton_metres;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WrenchBoundary,
    testing::Values(
        Boundary{"tolerance 250 %", 20000, 200000, [](JointSettingColumns &r) { r.tol_upper = 250; }, false},
        Boundary{"tolerance 199 %", 20000, 200000, [](JointSettingColumns &r) { r.tol_upper = 199; }, true},
        Boundary{"angle 3300°", 20000, 200000, angle(3300), false},
        Boundary{"angle 3276.7°", 20000, 200000, angle(3276.7), true},
        Boundary{"attention 300", 20000, 200000, [](JointSettingColumns &r) { r.attention = 300; }, false},
        Boundary{"attention 255", 20000, 200000, [](JointSettingColumns &r) { r.attention = 255; }, true},
        Boundary{"torque past its field", 20000, 200000, [](JointSettingColumns &r) { r.torque = 3e6; }, false},
        Boundary{"ft·oz 250 N·m on a range-1000 wrench", 1000, 10000, ft_oz(250), false},
        Boundary{"ft·oz 8 N·m on a range-1000 wrench", 1000, 10000, ft_oz(8), true},
        Boundary{"900 N·m on a 650 N·m wrench of range code 65000", 65000, 650000,
                 [](JointSettingColumns &r) { r.torque = 900; }, false},
        Boundary{"600 N·m on a 650 N·m wrench of range code 65000", 65000, 650000,
                 [](JointSettingColumns &r) { r.torque = 600; }, true}));

}  // namespace
