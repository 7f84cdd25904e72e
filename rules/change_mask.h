#ifndef NORVANE_RULES_CHANGE_MASK_H
#define NORVANE_RULES_CHANGE_MASK_H

// The change mask of the wrench's direct preset: one switch per group of fields, each owning bits of
// a 16-bit word that travels in the wrench's settings (byte 18). Bits 13-15 are never set.

#include <array>
#include <cstddef>
#include <cstdint>

enum class PresetSwitch {
  method,             // 0x0001
  unit,               // 0x0002
  preload,            // 0x0004
  target_angle,       // 0x0008
  angle_evaluation,   // 0x0070
  target_torque,      // 0x0080
  torque_evaluation,  // 0x0700
  operating_mode,     // 0x0800
  extension,          // 0x1000
};
constexpr std::size_t preset_switch_count = 9;
constexpr uint16_t all_groups_mask = 0x1FFF;

// On (true) or off, indexed by PresetSwitch.
using PresetSwitchStates = std::array<bool, preset_switch_count>;

uint16_t preset_switch_bits(PresetSwitch s);
// A switch is on when any bit of its group is set.
PresetSwitchStates switch_states_of_mask(uint16_t mask);
// All groups, less the bits of every switch that is off.
uint16_t change_mask_of(const PresetSwitchStates &states);

// The orders in which the panel sets its switches: from a mask (and their sensitivity), and all at once.
extern const std::array<PresetSwitch, preset_switch_count> switches_from_mask_order;
extern const std::array<PresetSwitch, preset_switch_count> all_switches_order;

#endif
