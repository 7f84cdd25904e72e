/*
 * Turns the wrench's memory into records and back. Each read block is walked chunk by chunk:
 * results, sequences, fastener settings, the time base, the device settings and the direct preset
 * are taken into the members. A ReadCheck notes gaps, repeated headers and repeated positions on
 * the way, and read_inconsistency() reports them once the read ends. build_image() turns the
 * records into one byte image, refusing values, names and steps the wrench cannot hold.
 * next_write_block() then cuts that image into blocks on chunk boundaries, starting from
 * write_position. forget_read() clears the read state before the next read.
 */
#include "devicelink/WrenchMemory.h"

#include "Hooks/i18n.h"
#include "devicelink/repeat_log.h"
#include "records/device_text.h"
#include "records/le_bytes.h"
#include "records/wrench_ranges.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The bytes become a string, NUL bytes are stripped, and the text is converted from the device
// encoding to UTF-8.
std::string device_name(const uint8_t *bytes, std::size_t n) {
  return device_to_utf8(strip_nul_bytes(std::string(reinterpret_cast<const char *>(bytes), n)));
}

// Only the magnitude is compared, so -5000 against the range (1000, 20000) counts as 5000 and lies
// inside. Widening to 64 bits before llabs lets the lowest int32 value be negated.
bool in_range(int32_t value, std::pair<int32_t, int32_t> range) {
  int64_t magnitude = std::llabs(int64_t(value));
  return magnitude >= range.first && magnitude <= range.second;
}

void append_name(std::vector<uint8_t> &image, const std::string &device_text) {
  image.insert(image.end(), device_text.begin(), device_text.end());
}

}  // namespace

// sizeof minus one is the glyph array's length without its terminating NUL, so the substring
// starts just past the glyph.
std::string without_single_fastener_glyph(const std::string &name) {
  if (begins_with_single_fastener_glyph(name))
    return name.substr(sizeof single_fastener_glyph - 1);
  return name;
}

// These defaults stand until a read's settings chunk of the right length or its preset chunk
// replaces them.
WrenchMemory::WrenchMemory() {
  device_settings[4] = 0x0C;
  device_settings[18] = 0xFF;
  device_settings[19] = 0x1F;
  direct_preset.block.Attention = 80;
  direct_preset.block.Torque_Set_Point = 10000;
  direct_preset.block.set_Measuring_method(2);  // Click
  direct_preset.block.Extension = 19;
}

void WrenchMemory::memory_message(const std::string &kind, const std::string &text) {
  transport_repeated(repeat_stream::output, kind, text);
}

// For a tagged chunk, the length in its second byte is rounded up to even: 7 gives 8, and 8 stays
// 8. A zero length counts as 2, so a walk over chunks always moves on.
std::size_t WrenchMemory::chunk_size(const uint8_t *chunk) {
  if (chunk[0] < 0x80) return result_chunk_size;
  std::size_t length = chunk[1];
  return length == 0 ? 2 : (length + 1) & ~std::size_t(1);
}

// The payload holds length_byte - 1 bytes. memory_pulse() runs before every step, including the
// last one, and the walk stops at the first chunk that overruns the payload or fails to parse.
// Each accepted chunk is noted at address plus its offset.
void WrenchMemory::parse_memory_block(const uint8_t *payload, int length_byte, uint32_t address) {
  std::size_t end = length_byte > 1 ? std::size_t(length_byte - 1) : 0;
  std::size_t pos = 0;
  for (;;) {
    memory_pulse();
    if (pos >= end) return;
    // The length byte of a chunk at the very end may lie beyond the payload.
    std::size_t size = payload[pos] < 0x80 ? result_chunk_size : pos + 1 < end ? chunk_size(payload + pos) : 2;
    if (pos + size > end || !parse_memory_chunk(payload + pos, size)) {
      memory_message("Q87 mem dgm process: invalid length.\n", "Q87 mem dgm process: invalid length.\n");
      return;
    }
    note_chunk(payload + pos, uint32_t(address + pos), uint32_t(size));
    pos += size;
  }
}

// Only the first finding of each kind is kept. The checks are a chunk that does not start where
// the one before ended, the header marker at any non-zero address, and a sequence or fastener
// position seen twice.
void WrenchMemory::note_chunk(const uint8_t *chunk, uint32_t address, uint32_t size) {
  ReadCheck &c = read_check_;
  if (address != c.chunks_end && c.gap_at < 0) c.gap_at = address;
  c.chunks_end = address + size;
  switch (chunk[0]) {
    case chunk_marker:
      if (address != 0 && c.header_again == 0) c.header_again = address;
      break;
    case chunk_sequence:
      if (!c.sequence_positions.insert(chunk[2]).second && c.position_twice < 0) c.position_twice = chunk[2];
      break;
    case chunk_fastener:
      if (!c.fastener_positions.insert(chunk[2]).second && c.fastener_twice < 0) c.fastener_twice = chunk[2];
      break;
    default:
      break;
  }
}

void WrenchMemory::forget_read() {
  sequences.clear();
  joint_settings.clear();
  // Results belong to the read that found them; a wrench whose results were not deleted
  // still holds them, so they come again with the next read.
  results.clear();
  read_check_ = ReadCheck();
}

// The findings are reported one at a time in a fixed order, and an empty string means the read is
// consistent. For example, with the end at 120 and the chunks ending at 118, the last message is
// returned.
std::string WrenchMemory::read_inconsistency(uint32_t end_address) const {
  const ReadCheck &c = read_check_;
  // A wrench always holds its header and settings: an empty first answer was taken for another's.
  if (end_address == 0) return "the memory ends at its very start";
  if (c.header_again != 0) return "the header chunk again at " + std::to_string(c.header_again);
  if (c.position_twice >= 0) return "sequence position " + std::to_string(c.position_twice) + " twice";
  if (c.fastener_twice >= 0) return "fastener position " + std::to_string(c.fastener_twice) + " twice";
  if (c.gap_at >= 0) return "a chunk at " + std::to_string(c.gap_at) + " does not follow the one before";
  if (end_address != c.chunks_end)
    return "the end at " + std::to_string(end_address) + " is no chunk boundary (the chunks end at " +
           std::to_string(c.chunks_end) + ")";
  return {};
}

// `available` is the chunk size the caller measured. A tagged chunk whose own length exceeds it is
// refused, while settings of an unexpected length and unknown tags are only logged and still
// accepted.
bool WrenchMemory::parse_memory_chunk(const uint8_t *chunk, std::size_t available) {
  uint8_t tag = chunk[0];
  if (tag < 0x80) {
    if (available < result_chunk_size) return false;
    JointResultRecord r = result_from_chunk(chunk, time_base, result_serial, sequences, joint_settings);
    memory_message("result", std::to_string(uint32_t(r.time)) + ": " + std::to_string(r.max_torque) + ", " +
                   std::to_string(r.angle()));
    results.push_back(std::move(r));
    return true;
  }
  std::size_t length = chunk[1];
  if (length > available) return false;
  switch (tag) {
    case chunk_sequence: {
      // The steps follow the four header bytes, and the name fills the rest. With a length of 10
      // and 3 steps, the steps are bytes 4 to 6 and the name is bytes 7 to 9.
      if (length < 4 || length < 4u + chunk[3]) return false;
      SequenceRecord s;
      s.tag = chunk[0];
      s.length = chunk[1];
      s.position = chunk[2];
      s.step_count = chunk[3];
      std::size_t n = chunk[3];
      s.name = device_name(chunk + 4 + n, length - 4 - n);
      for (std::size_t i = 0; i < n; ++i) {
        memory_message("push back joints",
                       "push back joints i,id:" + std::to_string(i) + "," + char(chunk[4 + i]) + "\n");
        s.steps.push_back(chunk[4 + i]);
      }
      sequences.push_back(std::move(s));
      memory_message("push back seqeunce \n", "push back seqeunce \n");
      return true;
    }
    case chunk_time_base:
      if (length < 6) return false;
      time_base = get_u32(chunk + 2);
      return true;
    case chunk_settings:
      if (length == settings_size)
        std::copy(chunk, chunk + settings_size, device_settings.begin());
      else
        memory_message("default size mismatch",
                       "default size mismatch " + std::to_string(int(int8_t(length))) + "!=" + "40");
      return true;
    case chunk_fastener: {
      if (length < preset_size) return false;
      JointSettingRecord r;
      // Only as many bytes as the block type holds are decoded; the name starts at preset_size.
      r.block = JointSettingBlock::from_bytes(chunk, std::min(length, JointSettingBlock::size));
      r.name = without_single_fastener_glyph(device_name(chunk + preset_size, length - preset_size));
      joint_settings.push_back(std::move(r));
      return true;
    }
    case chunk_preset: {
      if (length < preset_size) return false;
      JointSettingBlock block = JointSettingBlock::from_bytes(chunk, preset_size);
      // The preset chunk replaces the whole block except Name_Head, which keeps the value already
      // held.
      block.Name_Head = direct_preset.block.Name_Head;
      direct_preset.block = block;
      return true;
    }
    case chunk_filler:
    case chunk_marker:
      return true;
    default:
      memory_message("unknown mem chunk", "unknown mem chunk " + std::to_string(int(int8_t(tag))) + " l" +
                     std::to_string(int(int8_t(length))));
      return true;
  }
}

// The image starts with a 4-byte marker chunk and a 6-byte time-base chunk that holds `now`
// little-endian. The settings, the preset, the used fasteners and then the sequences follow. Each
// failure returns a translated message and leaves every member unchanged, because all work is done
// on copies and committed only at the end.
std::string WrenchMemory::build_image(uint32_t now, int32_t range_code, uint32_t nominal) {
  std::vector<uint8_t> image = {chunk_marker, 4, 1, 0, chunk_time_base, 6, uint8_t(now), uint8_t(now >> 8),
                                uint8_t(now >> 16), uint8_t(now >> 24)};

  std::array<uint8_t, settings_size> settings = device_settings;
  settings[0] = chunk_settings;
  settings[1] = settings_size;
  image.insert(image.end(), settings.begin(), settings.end());

  const std::string out_of_range =
      norvane_tr("There are target values out of device measure range. Saving data not possible");
  // What the wrench's fields cannot hold is refused before anything is written: a wrapped value
  // would reach the wrench as another one (250 % as 50 %), an 8-bit position as another fastener.
  std::vector<int> used = used_joint_indexes();
  // Positions and counts are written as single bytes.
  if (used.size() > 255 || sequences.size() > 255) {
    memory_message("TOO MANY FOR THE WRENCH", "TOO MANY FOR THE WRENCH: " + std::to_string(used.size()) +
                                                  " fasteners, " + std::to_string(sequences.size()) + " sequences\n");
    return out_of_range;
  }
  auto unfit = [&](const JointSettingRecord &s) {
    for (const std::string &field : s.unfit_fields)
      memory_message("OUT OF FIELD", "OUT OF FIELD: " + s.name + ": " + field + "\n");
    return !s.unfit_fields.empty();
  };
  if (unfit(direct_preset)) return out_of_range;
  for (int index : used)
    if (unfit(joint_settings[index])) return out_of_range;

  JointSettingBlock preset = direct_preset.block;
  // A range nobody knows (no table row, no nominal torque) leaves the preset as it is: clamping it
  // to (0, 0) would write zero targets into the wrench.
  if (auto range = range_in_milli_newton_metres(range_code, preset.Unit(), nominal)) {
    auto log = [&](const char *prefix) {
      memory_message(std::string(prefix) + "SAVE torque, joining_torq in range",
                     std::string(prefix) + "SAVE torque, joining_torq in    range: min, max" +
                         std::to_string(preset.Torque_Set_Point) + "," + std::to_string(preset.Joining_Torque) +
                         "     " + std::to_string(range->first) + ", " + std::to_string(range->second) + "\n");
    };
    log("");
    preset.Torque_Set_Point = std::max(preset.Torque_Set_Point, range->first);
    preset.Joining_Torque = std::max(preset.Joining_Torque, range->first);
    preset.Torque_Set_Point = std::min(preset.Torque_Set_Point, range->second);
    preset.Joining_Torque = std::min(preset.Joining_Torque, range->second);
    log("KORR: ");
  } else {
    memory_message("SAVE torque, joining_torq: measuring range unknown, left as they are\n",
                   "SAVE torque, joining_torq: measuring range unknown, left as they are\n");
  }
  // Extension 0 is replaced by 19 for a nominal below 200000, otherwise by 38.
  if (preset.Extension == 0) preset.Extension = nominal < 200000 ? 19 : 38;
  preset.Tag = chunk_preset;
  preset.Length = preset_size;
  auto preset_bytes = preset.to_bytes();
  image.insert(image.end(), preset_bytes.begin(), preset_bytes.begin() + preset_size);

  const std::string too_long =
      norvane_tr("A sequence or fastener name is too long for the wrench. Saving data not possible");
  std::vector<JointSettingRecord> fasteners = joint_settings;
  // Fasteners are written in the order of `used`, with position k. For used = {2, 5, 9}, setting 5
  // goes to the wrench as position 1.
  for (std::size_t k = 0; k < used.size(); ++k) {
    JointSettingRecord &s = fasteners[used[k]];
    auto range = range_in_milli_newton_metres(range_code, s.block.Unit(), nominal);
    // Only bits 4 and 8 of the method are looked at. The set point is not checked when they equal
    // 4, and the joining torque is not checked when they equal 0.
    int method = s.block.Measuring_method() & 12;
    if (range && ((!in_range(s.block.Torque_Set_Point, *range) && method != 4) ||
                  (!in_range(s.block.Joining_Torque, *range) && method != 0))) {
      memory_message("OUT OF RANGE", "OUT OF RANGE: " + s.name + "\n");
      memory_message("MA : nennwert", "MA : nennwert  " + std::to_string(range_code) + ":" + std::to_string(nominal) +
                     " min,max:" + std::to_string(range->first) + ":" + std::to_string(range->second) + "\n");
      memory_message("js.Torque_Set_Point", "js.Torque_Set_Point:" + std::to_string(s.block.Torque_Set_Point) + "\n");
      memory_message("js.Joining_Torque", "js.Joining_Torque:" + std::to_string(s.block.Joining_Torque) + "\n");
      memory_message("js.Measuring_method", "js.Measuring_method:" + std::to_string(s.block.Measuring_method()) + "\n");
      return out_of_range;
    }
    std::string name = utf8_to_device(s.name);
    // The chunk's length byte counts the block and the name, and it must not exceed max_block.
    if (preset_size + name.size() > max_block) {
      memory_message("TOO LONG FOR THE WRENCH", "TOO LONG FOR THE WRENCH: " + s.name + "\n");
      return too_long;
    }
    s.block.Tag = chunk_fastener;
    s.block.Length = uint8_t(preset_size + name.size());
    s.block.Position = uint8_t(k);
    auto bytes = s.block.to_bytes();
    image.insert(image.end(), bytes.begin(), bytes.begin() + preset_size);
    append_name(image, name);
    // A name of odd length gets one 0xFF byte after it.
    if (name.size() % 2) image.push_back(0xFF);
  }

  std::vector<SequenceRecord> seqs = sequences;
  for (std::size_t i = 0; i < seqs.size(); ++i) {
    SequenceRecord &q = seqs[i];
    std::string name = utf8_to_device(q.name);
    std::size_t length = 4 + q.steps.size() + name.size();
    if (length > max_block) {
      memory_message("TOO LONG FOR THE WRENCH", "TOO LONG FOR THE WRENCH: " + q.name + "\n");
      return too_long;
    }
    q.tag = chunk_sequence;
    q.length = uint8_t(length);
    q.position = uint8_t(i);
    q.step_count = uint8_t(q.steps.size());
    image.insert(image.end(), {q.tag, q.length, q.position, q.step_count});
    for (int64_t step : q.steps) {
      auto at = std::find(used.begin(), used.end(), step);
      if (at == used.end()) {
        // Writing any index here would point the step at another fastener.
        memory_message("STEP NOT WRITABLE",
                       "STEP NOT WRITABLE: " + q.name + " fastener index " + std::to_string(step) + "\n");
        return norvane_tr("A sequence step uses a fastener setting that cannot be written to the wrench. "
                          "Saving data not possible");
      }
      // The step is written as the fastener's position on the wrench, not as its index here. With
      // used = {2, 5, 9}, step 9 becomes byte 2.
      image.push_back(uint8_t(at - used.begin()));
    }
    append_name(image, name);
    if (length % 2) image.push_back(0xFF);
  }

  // All members are committed together, and the write cursor and block length restart at the
  // image's beginning.
  write_image = std::move(image);
  joint_settings = std::move(fasteners);
  sequences = std::move(seqs);
  device_settings = settings;
  direct_preset.block = preset;
  write_position = 0;
  block_length = 0;
  return {};
}

// The block grows by whole chunks from write_position for as long as it stays within max_block and
// within the image. At least 3 bytes must remain before a chunk is looked at. For example, chunks
// of 10 and 40 bytes followed by one that would pass max_block give a block of 50. A result of 0
// means no chunk fits.
uint32_t WrenchMemory::next_write_block() const {
  std::size_t size = write_image.size();
  std::size_t pos = write_position;
  uint32_t block = 0;
  while (pos + block + 3 <= size) {
    std::size_t chunk = chunk_size(&write_image[pos + block]);
    if (block + chunk > max_block || pos + block + chunk > size) break;
    block += uint32_t(chunk);
  }
  return block;
}

// Only steps pointing at an existing setting count, and only when that setting has a name, a
// non-zero set point or unfit fields. The indexes are returned sorted and without duplicates, and
// build_image refuses any step outside them.
std::vector<int> WrenchMemory::used_joint_indexes() const {
  std::vector<int> used;
  for (const SequenceRecord &q : sequences)
    for (int64_t step : q.steps) {
      if (step < 0 || std::size_t(step) >= joint_settings.size()) continue;
      const JointSettingRecord &s = joint_settings[step];
      // One holding a value its fields cannot hold counts, so that the save refuses it by name.
      if (!s.name.empty() || s.block.Torque_Set_Point != 0 || !s.unfit_fields.empty()) used.push_back(int(step));
    }
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return used;
}

// Returns the index of an equal existing setting, otherwise appends the setting and returns its
// new index. Names are compared without the leading glyph. The angle values are compared only when
// method bit 4 is set, and the tolerance limits only when their tolerance function is non-zero.
int WrenchMemory::add_joint_setting(const JointSettingRecord &r) {
  std::string name = without_single_fastener_glyph(r.name);
  const JointSettingBlock &b = r.block;
  for (std::size_t i = 0; i < joint_settings.size(); ++i) {
    const JointSettingBlock &e = joint_settings[i].block;
    bool equal = without_single_fastener_glyph(joint_settings[i].name) == name && e.Torque_Set_Point == b.Torque_Set_Point &&
                 e.Attention == b.Attention && e.Extension == b.Extension && e.Unit() == b.Unit() &&
                 e.Measuring_method() == b.Measuring_method() &&
                 e.Tolerance_Function_Torque() == b.Tolerance_Function_Torque();
    if (equal && (e.Measuring_method() & 4)) {
      equal = e.Angle_Set_Point == b.Angle_Set_Point && e.Joining_Torque == b.Joining_Torque;
      if (equal && e.Tolerance_Function_Angle() != 0)
        equal = e.Upper_Tolerance_Limit_Angle == b.Upper_Tolerance_Limit_Angle &&
                e.Lower_Tolerance_Limit_Angle == b.Lower_Tolerance_Limit_Angle;
    }
    if (equal && e.Tolerance_Function_Torque() != 0)
      equal = e.Upper_Tolerance_Limit_Torque == b.Upper_Tolerance_Limit_Torque &&
              e.Lower_Tolerance_Limit_Torque == b.Lower_Tolerance_Limit_Torque;
    // A setting with a value its fields cannot hold is not the one whose fields hold the nearest:
    // taken for it, the save would write that one instead of refusing.
    if (equal && joint_settings[i].unfit_fields == r.unfit_fields) return int(i);
  }
  joint_settings.push_back(r);
  return int(joint_settings.size() - 1);
}

// A sequence with the same name (glyph ignored) and the same steps is reused; otherwise it is
// appended.
int WrenchMemory::add_sequence(const SequenceRecord &r) {
  std::string name = without_single_fastener_glyph(r.name);
  for (std::size_t i = 0; i < sequences.size(); ++i)
    if (without_single_fastener_glyph(sequences[i].name) == name && sequences[i].steps == r.steps) return int(i);
  sequences.push_back(r);
  return int(sequences.size() - 1);
}

// The first of a and b that has a following sequence is exchanged with that following one, and the
// stored positions of both move by one. For a = 3 and b = 7, sequences 3 and 4 are exchanged.
void WrenchMemory::swap_sequences(int a, int b) {
  for (std::size_t i = 0; i + 1 < sequences.size(); ++i) {
    if (int(i) != a && int(i) != b) continue;
    std::swap(sequences[i], sequences[i + 1]);
    --sequences[i].position;
    ++sequences[i + 1].position;
    return;
  }
}
