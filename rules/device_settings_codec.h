#ifndef NORVANE_RULES_DEVICE_SETTINGS_CODEC_H
#define NORVANE_RULES_DEVICE_SETTINGS_CODEC_H

// The wrench's 40-byte device settings (chunk 0x86) and the "Device Settings" page that edits them,
// without the widgets: what a read shows and what a save writes. Little-endian:
//    0 tag, 1 length (kept)          16-17 flags: bit 1 cycles, 4 save data, 5 password, 11 date,
//    2 debug flags                          12 vibrator (has_vibrator only); every other bit written as 1
//    3 tara check level 0..7         18-19 switch mask of the direct preset (the panel's)
//    4 0 when calibrating by date    20-35 identity, ASCII, padded with blanks
//    5 auto power-off minutes        36-37 password 0..9999
//    6-7 cycles (written on reset)   38-39 kept
//    8-11 load count (0 on reset)
//   12-15 local midnight of the next calibration date, seconds since 1970 (unsigned)

#include "Misc/Datum.h"
#include "records/device_type.h"

#include <array>
#include <cstdint>
#include <string>

using SettingsBlock = std::array<uint8_t, 40>;

// What the page shows.
struct DeviceSettingsPage {
  uint8_t debug_flags = 0;
  int tara_key = 1;  // -1: none active
  int minutes = 15;
  bool cycles_on = false;
  int cycles = 5000;
  bool reset_loads = false;
  bool date_on = true;
  Ardelnix::Datum date;
  bool save_data = false;
  bool vibrator = false;
  bool password_on = false;
  std::array<int, 4> digits{};
  std::string identity;
};

// The page after a read; `total_loads` is the load counter's total. Writes "LAST CALIB FROM KEY: <n>"
// to standard output. The identity keeps what the entry accepts (filter_name) up to the first zero
// byte, without trailing blanks, so an unprogrammed wrench's 0xFF bytes never reach the entry.
DeviceSettingsPage decode_device_settings(const SettingsBlock &block, int32_t total_loads);

// The earliest next-calibration date: the local date of 2011-12-31 23:00 UTC.
Ardelnix::Datum minimum_calibration_date();
// The date a save writes for the date shown (null or impossible when the widget holds none): then
// the date the wrench holds; never earlier than the minimum.
Ardelnix::Datum calibration_date_to_save(const Ardelnix::Datum &shown, const SettingsBlock &block);
// Local midnight of a valid date as seconds since 1970 (the zone's rule for that day).
uint32_t local_midnight(const Ardelnix::Datum &date);

// Whether the block's fields hold the page's values: the calibration date's local midnight in 32
// unsigned bits (to February 2106), the minutes in 8, the cycles in 16 and the password's digits
// as 0..9999. A save that one of them would wrap is refused (the wrench would take another date).
bool device_settings_fit(const DeviceSettingsPage &page);

// Writes the page into the block for a wrench of `device_type`; the switch mask is the caller's. The
// date must be valid (calibration_date_to_save) and the page fit (device_settings_fit). Writes "noe as NEXT CALIB: <n>" to standard output.
void encode_device_settings(const DeviceSettingsPage &page, DeviceType device_type, SettingsBlock &block);

// The fields the window reads or writes beside the page.
uint8_t debug_flags(const SettingsBlock &block);
uint8_t tara_check_level(const SettingsBlock &block);
uint16_t switch_mask(const SettingsBlock &block);
void set_switch_mask(SettingsBlock &block, uint16_t mask);

#endif
