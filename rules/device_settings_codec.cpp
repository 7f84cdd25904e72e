/*
 * Translates between the wrench's 40-byte settings block and the page model.
 * decode_device_settings reads each page field from its offset. encode_device_settings writes the
 * fields back into a block the caller already holds, so bytes the page does not own keep their
 * values. A save should first pass the shown date through calibration_date_to_save and the page
 * through device_settings_fit, because encode checks the fit and local_midnight needs a valid
 * date.
 */
#include "rules/device_settings_codec.h"

#include "Misc/program_output.h"
#include "Misc/Check.h"
#include "records/SequenceRecord.h"
#include "records/field_fit.h"
#include "records/le_bytes.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace {

// Masks within the little-endian flags word at offset 16; a set bit means the feature is on.
enum : uint16_t {
  flag_cycles = 1u << 1,
  flag_save_data = 1u << 4,
  flag_password = 1u << 5,
  flag_date = 1u << 11,
  flag_vibrator = 1u << 12,
};
// Where each field begins; the layout is the header's.
enum : std::size_t {
  debug_flags_at = 2,
  tara_at = 3,
  date_marker_at = 4,
  minutes_at = 5,
  cycles_at = 6,
  load_count_at = 8,
  calibration_at = 12,
  flags_at = 16,
  switch_mask_at = 18,
  identity_at = 20,
  password_at = 36,
};
constexpr std::size_t identity_size = 16;

}  // namespace

DeviceSettingsPage decode_device_settings(const SettingsBlock &b, int32_t total_loads) {
  DeviceSettingsPage page;
  const uint16_t flags = get_u16(&b[flags_at]);
  std::string identity;
  // Reads at most the 16 identity bytes and stops at the first zero byte; encode pads with blanks
  // instead, which the trim below removes again.
  for (std::size_t i = identity_at; i < identity_at + identity_size && b[i] != 0; ++i) identity += char(b[i]);
  identity = filter_name(identity);
  while (!identity.empty() && identity.back() == ' ') identity.pop_back();
  page.identity = identity;
  page.cycles_on = flags & flag_cycles;
  // Works in 64 bits so neither the unsigned count nor the subtraction wraps: a stored 5000 and
  // 1200 total loads show 3800, and a total above the count shows 0.
  const int64_t remaining = int64_t(get_u32(&b[load_count_at])) - total_loads;
  page.cycles = remaining > 0 ? int(std::min<int64_t>(remaining, INT32_MAX)) : 0;
  page.date_on = flags & flag_date;
  const uint32_t calibration = get_u32(&b[calibration_at]);
  program_line(repeat_stream::output, "LAST CALIB FROM KEY:") << "LAST CALIB FROM KEY: " << calibration;
  page.date = Ardelnix::Datum(std::time_t(calibration));
  page.save_data = flags & flag_save_data;
  page.vibrator = flags & flag_vibrator;
  page.minutes = b[minutes_at];
  const uint16_t password = get_u16(&b[password_at]);
  // Splits the word into decimal digits, e.g. 1234 into {1, 2, 3, 4}; a stored word above 9999
  // gives a first digit above 9, which device_settings_fit then refuses on save.
  page.digits = {password / 1000, password / 100 % 10, password / 10 % 10, password % 10};
  page.password_on = flags & flag_password;
  page.tara_key = tara_check_level(b);
  page.debug_flags = debug_flags(b);
  return page;
}

Ardelnix::Datum minimum_calibration_date() { return Ardelnix::Datum(std::time_t(1325372400)); }

Ardelnix::Datum calibration_date_to_save(const Ardelnix::Datum &shown, const SettingsBlock &block) {
  Ardelnix::Datum date = shown;
  // A shown date that is invalid, or whose day, month and year fail error_bits, falls back to the
  // date the block holds; if that is also invalid or earlier than the minimum, the minimum wins.
  if (!date.is_valid() || Ardelnix::Datum::error_bits(date.day(), date.month(), date.year()) != 0)
    date = Ardelnix::Datum(std::time_t(get_u32(&block[calibration_at])));
  const Ardelnix::Datum minimum = minimum_calibration_date();
  if (!date.is_valid() || date < minimum) date = minimum;
  return date;
}

namespace {
// Fields left unset stay zero from value-initialisation, so the time is 00:00:00; tm_isdst -1 lets
// mktime decide daylight saving for that day.
std::time_t midnight_seconds(const Ardelnix::Datum &date) {
  ADN_CHECK(date.is_valid());
  std::tm tm{};
  tm.tm_mday = date.day();
  tm.tm_mon = date.month() - 1;
  tm.tm_year = date.year() - 1900;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

int password_of(const DeviceSettingsPage &page) {
  return page.digits[0] * 1000 + page.digits[1] * 100 + page.digits[2] * 10 + page.digits[3];
}
}  // namespace

uint32_t local_midnight(const Ardelnix::Datum &date) { return field_value<uint32_t>(midnight_seconds(date)).value; }

bool device_settings_fit(const DeviceSettingsPage &page) {
  const bool digits = std::all_of(page.digits.begin(), page.digits.end(), [](int d) { return d >= 0 && d <= 9; });
  // The cycles are checked only when reset_loads is set, because only then does encode write them.
  return field_value<uint32_t>(midnight_seconds(page.date)).fits && field_value<uint8_t>(page.minutes).fits &&
         (!page.reset_loads || field_value<uint16_t>(page.cycles).fits) && digits &&
         field_value<uint16_t>(password_of(page)).fits;
}

void encode_device_settings(const DeviceSettingsPage &page, DeviceType device_type, SettingsBlock &b) {
  ADN_CHECK(device_settings_fit(page));
  std::string identity = page.identity.substr(0, identity_size);
  identity.resize(identity_size, ' ');
  std::copy(identity.begin(), identity.end(), b.begin() + identity_at);
  // Starts from all ones and clears the bit of each feature that is off; on device types without a
  // vibrator that bit stays set.
  uint16_t flags = 0xFFFF;
  if (page.reset_loads) {
    put_u32(&b[load_count_at], 0);
    put_u16(&b[cycles_at], uint16_t(page.cycles));
  }
  if (!page.cycles_on) flags &= ~flag_cycles;
  // The date marker is written only when calibrating by date; otherwise it keeps whatever the
  // block already holds.
  if (page.date_on)
    b[date_marker_at] = 0;
  else
    flags &= ~flag_date;
  const uint32_t calibration = local_midnight(page.date);
  put_u32(&b[calibration_at], calibration);
  program_line(repeat_stream::output, "noe as NEXT CALIB:") << "noe as NEXT CALIB: " << calibration;
  b[minutes_at] = uint8_t(page.minutes);
  if (!page.save_data) flags &= ~flag_save_data;
  if (has_vibrator(device_type) && !page.vibrator) flags &= ~flag_vibrator;
  put_u16(&b[password_at], uint16_t(password_of(page)));
  if (!page.password_on) flags &= ~flag_password;
  put_u16(&b[flags_at], flags);
  // A tara key of -1 (none active) is stored as 0.
  b[tara_at] = uint8_t(page.tara_key < 0 ? 0 : page.tara_key);
  b[debug_flags_at] = page.debug_flags;
}

uint8_t debug_flags(const SettingsBlock &block) { return block[debug_flags_at]; }
uint8_t tara_check_level(const SettingsBlock &block) { return block[tara_at]; }
uint16_t switch_mask(const SettingsBlock &block) { return get_u16(&block[switch_mask_at]); }
void set_switch_mask(SettingsBlock &block, uint16_t mask) { put_u16(&block[switch_mask_at], mask); }
