/*
 * Converts between a 16-bit change mask and per-switch on/off states, using one bit group per
 * preset switch, and lists the nine switches in two fixed orders.
 */
#include "rules/change_mask.h"

uint16_t preset_switch_bits(PresetSwitch s) {
  // Indexed by the switch's enum value; two groups span three bits each (0x0070, 0x0700), and the
  // rest are one bit each.
  static const uint16_t bits[preset_switch_count] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0070,
                                                     0x0080, 0x0700, 0x0800, 0x1000};
  return bits[std::size_t(s)];
}

PresetSwitchStates switch_states_of_mask(uint16_t mask) {
  PresetSwitchStates states{};
  // A switch reads as on when any bit of its group is set.
  for (std::size_t i = 0; i < preset_switch_count; ++i) states[i] = (mask & preset_switch_bits(PresetSwitch(i))) != 0;
  return states;
}

uint16_t change_mask_of(const PresetSwitchStates &states) {
  // Starting from all_groups_mask, only the groups of switches that are off are cleared.
  uint16_t mask = all_groups_mask;
  for (std::size_t i = 0; i < preset_switch_count; ++i)
    if (!states[i]) mask = uint16_t(mask & ~preset_switch_bits(PresetSwitch(i)));
  return mask;
}

// Each of the two orders lists all nine switches exactly once.
const std::array<PresetSwitch, preset_switch_count> switches_from_mask_order = {
    PresetSwitch::method,           PresetSwitch::unit,           PresetSwitch::target_torque,
    PresetSwitch::target_angle,     PresetSwitch::preload,        PresetSwitch::angle_evaluation,
    PresetSwitch::operating_mode,   PresetSwitch::extension,      PresetSwitch::torque_evaluation,
};

const std::array<PresetSwitch, preset_switch_count> all_switches_order = {
    PresetSwitch::method,           PresetSwitch::operating_mode, PresetSwitch::unit,
    PresetSwitch::target_torque,    PresetSwitch::torque_evaluation, PresetSwitch::extension,
    PresetSwitch::preload,          PresetSwitch::target_angle,   PresetSwitch::angle_evaluation,
};
