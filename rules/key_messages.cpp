/*
 * Converts between the wrench's 64-byte message block and a map of KeyMessage records, and
 * supplies the translated texts that go with them. decode_messages fills records 0..13 from the
 * two masks and the stamps, taking its texts from the maps that message_names and
 * message_explanations build. encode_messages writes the records' states and stamps back into the
 * same block and leaves the bytes it does not own. stamp_time and time_stamp convert between
 * stored seconds and Zeitpunkt_new, and the remaining functions format codes, states and listed
 * names.
 */
#include "rules/key_messages.h"

#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"
#include "records/le_bytes.h"

#include <ctime>

namespace {

// A slot without a time; time_stamp writes it for any invalid time.
constexpr uint32_t no_stamp = 0xFFFFFFFF;
// Bits 14 and 15. A set bit means inactive or unacknowledged, so OR-ing them in on encode forces
// that state.
constexpr uint16_t unlisted_bits = 0xC000;  // E15 and E16
// Index 8 is E09, since the code is the number plus one.
constexpr int no_click = 8;                 // E09, which the KESTRO Q87 does not use

// Message 13's stamp occupies bytes 56-59, the last ones before the acknowledged mask.
uint8_t *stamp_at(MessageBlock &block, int number) { return &block[4 + 4 * number]; }

}  // namespace

// n = -1 gives bit 0 instead of shifting by a negative count; n = 3 gives bit 8 and the
// description "3 - Description:8".
KeyMessage::KeyMessage(int n)
    : number(n), bit(n == -1 ? 0 : 1 << n), text(std::to_string(n) + " - Message"),
      description(std::to_string(n) + " - Description:" + std::to_string(bit)) {}

KeyMessages fresh_key_messages() {
  KeyMessages messages;
  for (int n = 0; n < listed_messages; ++n) messages.emplace(n, KeyMessage(n));
  return messages;
}

std::string device_word(DeviceType device_type) {
  if (device_type == DeviceType::kestro_q87) return "Norvane";
  if (device_type == DeviceType::varnholtek_q87) return "Q87";
  return norvane_tr("tool");
}

std::map<int, std::string> message_names() {
  // Indexed by message number; N_ only marks the texts, and the lookup happens at each call.
  const char *const names[] = {N_("Memory full"), N_("Fastener overloaded"), N_("misplaced tara"), N_("Fastener fixed"),
                               N_("Overload!"),   N_("Calibration"),         N_("Power low"),      N_("Power unstable"),
                               N_("No click"),    N_("ADC_DMS1"),            N_("ADC_DMS2"),       N_("ADC_GYRO"),
                               N_("Not adjusted"), N_("memory checksum"),    N_("USB Error1"),     N_("USB Error2")};
  std::map<int, std::string> out;
  for (int n = 0; n < 16; ++n) out[n] = norvane_tr(names[n]);
  return out;
}

std::map<int, std::string> message_explanations(const std::string &word) {
  const char *const texts[] = {
      N_("E01: Memory filled-up!\nConnect the %1 with the PC. Delete data."),
      "",
      N_("E03: Tare under load!\nRelease the %1. Service may required."),
      "",
      N_("E05: Overload!\nRelease and calibrate the %1."),
      N_("E06: Calibration due!\nCalibrate the %1."),
      N_("E07: Battery critical!\nChange the Batteries."),
      N_("E08: Battery low!\nChange the Batteries."),
      N_("E09: No click!\nThe %1 has not released. Service may required."),
      N_("E10: Electronic failure!\nService required."),
      N_("E11: Electronic failure!\nService required."),
      N_("E12: Electronic failure!\nService required."),
      N_("E13: Not adjusted!\nService required."),
      N_("E14: Memory checksum failure!\nService required."),
      N_("E15: USB Error1\nCommunication distrubed."),
      N_("E16: USB Error2\nCommunication distrubed."),
  };
  std::map<int, std::string> out;
  // The empty text is the catalogue's header: it is not translated.
  for (int n = 0; n < 16; ++n) out[n] = *texts[n] ? TextComposition(norvane_tr(texts[n])).arg(word).str() : "";
  return out;
}

Zeitpunkt_new stamp_time(uint32_t stamp) {
  if (stamp == no_stamp) return Zeitpunkt_new();
  const std::time_t t = stamp;
  std::tm local{};
  // An invalid Zeitpunkt_new results if localtime_r fails or the date is invalid. The zone offset
  // is taken in minutes, so tm_gmtoff 7200 becomes 120.
  if (!localtime_r(&t, &local)) return Zeitpunkt_new();
  const Ardelnix::Datum date(t);
  if (!date.is_valid()) return Zeitpunkt_new();
  return Zeitpunkt_new(date, local.tm_hour, local.tm_min, local.tm_sec, 0, Zeitpunkt_new::seconds,
                       int(local.tm_gmtoff / 60));
}

uint32_t time_stamp(const Zeitpunkt_new &time) {
  return time.valid() ? uint32_t(time.seconds_since_epoch()) : no_stamp;
}

void decode_messages(const MessageBlock &block, const std::map<int, std::string> &names,
                     const std::map<int, std::string> &explanations, KeyMessages &messages) {
  // Both masks are read little-endian from bytes 2-3 and 60-61.
  const uint16_t current = get_u16(&block[2]), acknowledged = get_u16(&block[60]);
  for (int n = 0; n < listed_messages; ++n) {
    // emplace inserts only when the key is absent, so an existing record and its old time stamp
    // survive.
    KeyMessage &m = messages.emplace(n, KeyMessage(n)).first->second;
    // A cleared bit means active: a current mask of 0xFFFE makes message 0 active.
    m.active = !(current & m.bit);
    m.acknowledged = !(acknowledged & m.bit);
    if (m.active) m.time_stamp = stamp_time(get_u32(&block[4 + 4 * n]));
    // map::at throws std::out_of_range if a text map lacks any key 0..13.
    m.text = names.at(n);
    m.description = explanations.at(n);
  }
}

void encode_messages(const KeyMessages &messages, MessageBlock &block) {
  // Starts from the block's own masks, and put_u16 later writes only two bytes, so bytes 62-63
  // stay unchanged.
  uint16_t current = get_u16(&block[2]), acknowledged = get_u16(&block[60]);
  for (int n = 0; n < listed_messages; ++n) {
    // Throws if a record 0..13 is missing.
    const KeyMessage &m = messages.at(n);
    current = m.active ? current & ~m.bit : current | m.bit;
    acknowledged = m.acknowledged ? acknowledged & ~m.bit : acknowledged | m.bit;
    // The stamp is written for inactive messages too.
    put_u32(stamp_at(block, n), time_stamp(m.time_stamp));
  }
  put_u16(&block[2], current | unlisted_bits);
  put_u16(&block[60], acknowledged | unlisted_bits);
}

std::string message_code(int number) {
  const int code = number + 1;
  // Number 8 gives "E09" and 15 gives "E16".
  return (code < 10 ? "E0" : "E") + std::to_string(code);
}

std::string message_status(const KeyMessage &m) {
  std::string status = m.active ? norvane_tr("active") : "";
  if (m.acknowledged) status += std::string(" / ") + norvane_tr("acknowledged");
  return status;
}

std::string message_name_listed(const KeyMessage &m, bool type_21_connected) {
  return m.number == no_click && type_21_connected ? norvane_tr("<not used>") : m.text;
}
