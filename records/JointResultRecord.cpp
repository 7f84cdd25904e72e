/*
 * Decodes one result chunk from the wrench's memory image into a record, and decides whether a
 * stored record's tolerance verdict can be shown.
 */
#include "records/JointResultRecord.h"

#include "records/le_bytes.h"

#include <algorithm>

JointResultRecord result_from_chunk(const uint8_t chunk[10], uint32_t time_base, uint32_t serno,
                                    const std::vector<SequenceRecord> &sequences,
                                    const std::vector<JointSettingRecord> &joint_settings) {
  JointResultRecord r;
  std::copy(chunk, chunk + 10, r.raw.begin());
  if (chunk[0] < sequences.size()) r.sequence_name = sequences[chunk[0]].name;
  if (chunk[1] < joint_settings.size()) r.joint_setting = joint_settings[chunk[1]];
  r.serno = serno;
  // The time is an offset from the image's time base, added in uint32_t and so wrapping past 2^32.
  r.time = time_base + get_u24(chunk + 2);
  uint32_t torque = get_u24(chunk + 5);
  // Sign-extends the 24-bit torque to 32 bits: 0xFFFFFE becomes 0xFFFFFFFE, which is -2.
  if (torque & 0x800000) torque |= 0xFF000000u;
  r.max_torque = int32_t(torque);
  return r;
}

bool verdict_shown(const JointResultRecord &r) {
  // The verdict needs the result's torque and angle plus all six setting fields below; any one
  // unfit field hides it.
  if (!r.shows(JointResultRecord::torque_field) || !r.shows(JointResultRecord::angle_field)) return false;
  for (const char *field : {"torque", "angle", "lower torque tolerance", "upper torque tolerance", "lower angle tolerance",
                            "upper angle tolerance"})
    if (!shows_field(r.joint_setting, field)) return false;
  return true;
}
