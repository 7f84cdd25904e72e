// The direct preset's change mask: mask to switch states and back.

#include "rules/change_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Switch states with only the listed switches on and all others off.
PresetSwitchStates only(std::initializer_list<PresetSwitch> on) {
  PresetSwitchStates states{};
  for (PresetSwitch s : on) states[std::size_t(s)] = true;
  return states;
}

TEST(ChangeMask, MaskToSwitchesToMask) {
  PresetSwitchStates all{};
  all.fill(true);
  struct Case {
    uint16_t in;
    PresetSwitchStates states;
    uint16_t out;
  } cases[] = {
      {0xFFFF, all, 0x1FFF},
      {0x1FFF, all, 0x1FFF},
      {0x0010, only({PresetSwitch::angle_evaluation}), 0x0070},
      {0x0800, only({PresetSwitch::operating_mode}), 0x0800},
      {0x0100, only({PresetSwitch::torque_evaluation}), 0x0700},
      {0xE000, PresetSwitchStates{}, 0x0000},
      {0x1085, only({PresetSwitch::method, PresetSwitch::preload, PresetSwitch::target_torque, PresetSwitch::extension}),
       0x1085},
  };
  // A switch is on when its group's bits appear in the mask, and change_mask_of sets its whole
  // group back: 0x0010 turns on angle evaluation and returns as 0x0070, and 0x0100 returns as
  // 0x0700. Bits above 0x1FFF belong to no switch and vanish.
  for (const Case &c : cases) {
    EXPECT_EQ(switch_states_of_mask(c.in), c.states) << std::hex << c.in;
    EXPECT_EQ(change_mask_of(c.states), c.out) << std::hex << c.in;
  }
}

TEST(ChangeMask, GroupsShareNoBitAndCoverThirteen) {
  uint16_t seen = 0;
  // The group bits of all switches must be disjoint and together equal all_groups_mask; both
  // switch orders must list each switch exactly once.
  for (std::size_t i = 0; i < preset_switch_count; ++i) {
    const uint16_t bits = preset_switch_bits(PresetSwitch(i));
    EXPECT_EQ(seen & bits, 0) << i;
    seen = uint16_t(seen | bits);
  }
  EXPECT_EQ(seen, all_groups_mask);
  for (const auto *order : {&switches_from_mask_order, &all_switches_order})
    EXPECT_EQ(std::set<PresetSwitch>(order->begin(), order->end()).size(), preset_switch_count);
}

}  // namespace
