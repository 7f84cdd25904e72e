// The wrench's memory image: decoding memory answers into the lists, building the image that is
// written back, cutting it into blocks, and the list operations the main window uses.

#include "devicelink/WrenchMemory.h"
#include "worked_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// Reads whitespace-separated hex tokens until the first one that is not hex; each value is cut to
// its low byte.
Bytes hex(const std::string &text) {
  Bytes b;
  std::istringstream in(text);
  unsigned v;
  while (in >> std::hex >> v) b.push_back(uint8_t(v));
  return b;
}

// Keeps the diagnostic lines instead of printing them.
struct Memory : WrenchMemory {
  std::vector<std::string> lines;
  void memory_message(const std::string &, const std::string &text) override { lines.push_back(text); }
  bool said(const std::string &text) const {
    for (const auto &l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // A memory answer: length byte = payload + 1.
  void parse(const Bytes &payload) { parse_memory_block(payload.data(), int(payload.size() + 1)); }
};

// A fastener record with a name, target torque, measuring-method bits and unit; Attention and
// Extension are fixed at 80 and 19.
JointSettingRecord fastener(const std::string &name, int32_t target, int method_bits, int unit = 0) {
  JointSettingRecord r;
  r.name = name;
  r.block.Attention = 80;
  r.block.Torque_Set_Point = target;
  r.block.set_Measuring_method(method_bits);
  r.block.set_Unit(unit);
  r.block.Extension = 19;
  return r;
}

SequenceRecord sequence(const std::string &name, std::vector<int64_t> steps) {
  SequenceRecord s;
  s.name = name;
  s.steps = std::move(steps);
  return s;
}

// The image of a 200 N·m wrench holding one fastener "M8" (Click, Torque, 25 N·m ±10 %) in one
// sequence "S1", with the direct preset as a read of that wrench leaves it.
Memory worked_memory() {
  Memory m;
  m.direct_preset.block.Torque_Set_Point = 200000;
  m.direct_preset.block.Extension = 38;
  JointSettingRecord m8 = fastener("M8", 25000, 2);
  m8.block.set_Tolerance_Function_Torque(1);
  m8.block.Upper_Tolerance_Limit_Torque = m8.block.Lower_Tolerance_Limit_Torque = 3277;
  m.joint_settings.push_back(m8);
  m.sequences.push_back(sequence("S1", {0}));
  return m;
}

TEST(WrenchMemoryWrite, WorkedImageByteForByteInTwoBlocks) {
  Memory m = worked_memory();
  // Arguments are the time base, the range code and the nominal torque; an empty string means the
  // image was built, and any other string is the refusal text.
  ASSERT_EQ(m.build_image(1700000000, 20000, 200000), "");
  EXPECT_EQ(m.write_image, hex(worked_image));
  EXPECT_EQ(m.write_position, 0u);

  EXPECT_EQ(m.next_write_block(), 50u);  // 85, 83, 86: the 26-byte preset would pass 62
  // next_write_block only measures a block; the caller advances write_position by the returned
  // size.
  m.write_position = 50;
  EXPECT_EQ(m.next_write_block(), 62u);  // 88, 87, 82
  m.write_position = 112;
  EXPECT_EQ(m.next_write_block(), 0u);

  // The list records carry the headers that were written; the preload was raised to the minimum.
  EXPECT_EQ(m.joint_settings[0].block.Tag, 0x87);
  EXPECT_EQ(m.joint_settings[0].block.Length, 28);
  EXPECT_EQ(m.sequences[0].length, 7);
  // The preset's preload of 0 was raised to the range minimum of 20000, as the KORR line reports.
  EXPECT_EQ(m.direct_preset.block.Joining_Torque, 20000);
  EXPECT_TRUE(m.said("KORR: SAVE torque, joining_torq in    range: min, max200000,20000     20000, 200000"));
}

TEST(WrenchMemoryWrite, ImageReadBackGivesTheSameLists) {
  Memory m = worked_memory();
  m.joint_settings.push_back(fastener("M10 30\xC2\xB0", 50000, 12));  // degree sign: device byte 0x60
  m.joint_settings.back().block.Joining_Torque = 20000;
  m.sequences.push_back(sequence("Wheel hub", {1, 0, 1}));
  ASSERT_EQ(m.build_image(1700000000, 20000, 200000), "");

  Memory back;
  // Each block is fed to a fresh Memory as a separate memory answer, the way the wrench would take
  // them, until next_write_block returns 0.
  while (uint32_t n = m.next_write_block()) {
    Bytes block(m.write_image.begin() + m.write_position, m.write_image.begin() + m.write_position + n);
    back.parse(block);
    m.write_position += n;
  }
  EXPECT_EQ(m.write_position, m.write_image.size());
  EXPECT_FALSE(back.said("invalid length"));
  EXPECT_EQ(back.time_base, 1700000000u);
  EXPECT_EQ(back.device_settings, m.device_settings);
  EXPECT_EQ(back.direct_preset.block, m.direct_preset.block);
  ASSERT_EQ(back.joint_settings.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back.joint_settings[i].name, m.joint_settings[i].name);
    auto a = back.joint_settings[i].block.to_bytes(), b = m.joint_settings[i].block.to_bytes();
    // Only the first 26 bytes, the block size that from_bytes takes elsewhere, must match.
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 26, b.begin())) << i;
  }
  ASSERT_EQ(back.sequences.size(), 2u);
  EXPECT_EQ(back.sequences[1].name, "Wheel hub");
  EXPECT_EQ(back.sequences[1].steps, (std::vector<int64_t>{1, 0, 1}));
  // The second sequence reads back with position 1.
  EXPECT_EQ(back.sequences[1].position, 1);
}

TEST(WrenchMemoryWrite, OnlyUsedFastenersAreWrittenAndRenumbered) {
  Memory m;
  m.joint_settings = {fastener("unused", 30000, 0), fastener("", 0, 0), fastener("B", 40000, 0),
                      fastener("A", 30000, 0)};
  m.sequences = {sequence("S", {3, 2, 3})};
  // Only fasteners used by a sequence are kept, listed in ascending index order without repeats:
  // steps {3, 2, 3} give {2, 3}.
  EXPECT_EQ(m.used_joint_indexes(), (std::vector<int>{2, 3}));
  ASSERT_EQ(m.build_image(1, 20000, 200000), "");
  Memory back;
  // Skips the first 50 bytes, which ahead of the preset form the first block in the worked image.
  back.parse(Bytes(m.write_image.begin() + 50, m.write_image.end()));
  ASSERT_EQ(back.joint_settings.size(), 2u);
  EXPECT_EQ(back.joint_settings[0].name, "B");
  EXPECT_EQ(back.joint_settings[0].block.Position, 0);
  EXPECT_EQ(back.joint_settings[1].name, "A");
  // Indexes are renumbered to the written list: B (index 2) becomes 0 and A (index 3) becomes 1,
  // so steps {3, 2, 3} read back as {1, 0, 1}.
  EXPECT_EQ(back.sequences[0].steps, (std::vector<int64_t>{1, 0, 1}));
}

// Every refusal shows its box text and leaves the lists and the image untouched.
TEST(WrenchMemoryWrite, RefusedImagesChangeNothing) {
  struct Case {
    const char *what;
    std::vector<JointSettingRecord> fasteners;
    std::vector<SequenceRecord> sequences;
    const char *box;
  } cases[] = {
      {"target above the range", {fastener("F", 250000, 0)}, {sequence("S", {0})}, "out of device measure range"},
      {"torque(+angle) preload below", {fastener("F", 25000, 8)}, {sequence("S", {0})}, "out of device measure range"},
      {"fastener name of 37 bytes", {fastener(std::string(37, 'n'), 25000, 0)}, {sequence("S", {0})}, "too long"},
      {"sequence of 58 steps and a 1-byte name",
       {fastener("F", 25000, 0)},
       {sequence("S", std::vector<int64_t>(58, 0))},
       "too long"},
      {"step on an unnamed fastener without target",
       {fastener("F", 25000, 0), fastener("", 0, 0)},
       {sequence("S", {0, 1})},
       "cannot be written"},
      {"step beyond the list", {fastener("F", 25000, 0)}, {sequence("S", {0, 4})}, "cannot be written"},
  };
  for (const Case &c : cases) {
    Memory m;
    m.joint_settings = c.fasteners;
    m.sequences = c.sequences;
    // A sentinel image that must survive any refusal unchanged.
    m.write_image = {1, 2, 3};
    std::string box = m.build_image(1, 20000, 200000);
    EXPECT_THAT(box, testing::HasSubstr(c.box)) << c.what;
    EXPECT_EQ(m.write_image, (Bytes{1, 2, 3})) << c.what;
    // A tag of 0 shows that no header was stamped on the records before the refusal.
    EXPECT_EQ(m.joint_settings[0].block.Tag, 0) << c.what;
    EXPECT_EQ(m.direct_preset.block.Tag, 0) << c.what;
  }
}

// By the case names, method bits 0 are torque, 4 angle, 8 torque(+angle) and 12 angle(+torque);
// only the values that the method uses are range-checked.
TEST(WrenchMemoryWrite, RangeCheckFollowsTheMethod) {
  struct Case {
    const char *what;
    int method;
    int32_t target, preload;
    int code, unit;
    bool accepted;
  } cases[] = {
      {"angle: target ignored", 4, 900000, 50000, 20000, 0, true},
      {"torque: preload ignored", 0, 50000, 0, 20000, 0, true},
      {"torque(+angle): both in range", 8, 50000, 30000, 20000, 0, true},
      {"torque(+angle): target out", 8, 900000, 30000, 20000, 0, false},
      {"angle(+torque): preload out", 12, 50000, 10, 20000, 0, false},
      {"negative target counts by its size", 0, -50000, 0, 20000, 0, true},
      {"at the minimum", 0, 20000, 0, 20000, 0, true},
      {"one below the minimum", 0, 19999, 0, 20000, 0, false},
      {"in·lb range", 0, 1469, 0, 1500, 1, true},
      {"in·lb range, one below", 0, 1468, 0, 1500, 1, false},
      {"range the table lacks: up to the nominal", 0, 500000, 0, 65000, 0, true},
      {"range the table lacks: past the nominal", 0, 900000, 0, 65000, 0, false},
      {"ft·oz below the N·m limits", 0, 1, 0, 20000, 3, false},
      {"ft·oz within the N·m limits", 0, 50000, 0, 20000, 3, true},
  };
  for (const Case &c : cases) {
    Memory m;
    m.joint_settings = {fastener("F", c.target, c.method, c.unit)};
    m.joint_settings[0].block.Joining_Torque = c.preload;
    m.sequences = {sequence("S", {0})};
    // The nominal torque is ten times the code. For code 20000 the lower limit is 20000 (19999 is
    // refused), for code 1500 in in·lb it is 1469, and for code 65000, which has no table entry,
    // anything up to 650000 is accepted.
    EXPECT_EQ(m.build_image(1, c.code, uint32_t(c.code) * 10).empty(), c.accepted) << c.what;
  }
}

// What the wrench's fields cannot hold is refused before an image is built: a fastener or the
// preset with a field out of its width, or positions past 8 bits.
TEST(WrenchMemoryWrite, ValuesBeyondTheWrenchsFieldsAreRefused) {
  // Both unfit fields and overfull lists give this same box text; the logged line tells them
  // apart.
  const std::string refusal = "There are target values out of device measure range. Saving data not possible";
  struct Case {
    const char *what;
    std::function<void(Memory &)> make;
    const char *line;
  };
  const Case cases[] = {
      {"a used fastener", [](Memory &m) { m.joint_settings[0].unfit_fields = {"attention"}; }, "OUT OF FIELD: F: attention"},
      {"the preset", [](Memory &m) { m.direct_preset.unfit_fields = {"angle"}; }, "OUT OF FIELD: : angle"},
      {"256 sequences", [](Memory &m) { m.sequences.resize(256, sequence("S", {0})); }, "TOO MANY FOR THE WRENCH"},
      {"256 fasteners",
       [](Memory &m) {
         // One 256-step sequence uses every fastener, so all 256 would have to be written.
         m.joint_settings.resize(256, fastener("F", 50000, 0));
         std::vector<int64_t> all(256);
         for (int i = 0; i < 256; ++i) all[i] = i;
         m.sequences = {sequence("S", all)};
       },
       "TOO MANY FOR THE WRENCH"},
  };
  for (const Case &c : cases) {
    Memory m;
    m.joint_settings = {fastener("F", 50000, 0)};
    m.sequences = {sequence("S", {0})};
    c.make(m);
    EXPECT_EQ(m.build_image(1, 20000, 200000), refusal) << c.what;
    EXPECT_TRUE(m.said(c.line)) << c.what;
    EXPECT_TRUE(m.write_image.empty()) << c.what;
  }
  // An unused fastener is not written, so its fields do not matter; 255 of each fit.
  Memory m;
  m.joint_settings = {fastener("F", 50000, 0), fastener("", 0, 0)};
  // This fastener is used by no sequence, so its unfit field is not checked.
  m.joint_settings[1].unfit_fields = {"torque"};
  // 255 sequences with one used fastener are accepted.
  m.sequences.resize(255, sequence("S", {0}));
  EXPECT_EQ(m.build_image(1, 20000, 200000), "");
}

TEST(WrenchMemoryWrite, DirectPresetClampedOnlyToAKnownRange) {
  struct Case {
    int code;
    int unit;
    uint32_t nominal;
    int32_t target, preload;
    int32_t written_target, written_preload;
  } cases[] = {
      {20000, 0, 200000, 250000, 5000, 200000, 20000},  // lowered and raised
      {1500, 0, 15000, 10000, 0, 10000, 1500},
      {65000, 0, 650000, 900000, 0, 650000, 0},  // a code the table lacks: up to the nominal torque
      {65000, 0, 0, 500000, 0, 500000, 0},       // nothing known: left alone, not forced to 0
      {20000, 3, 200000, 10000, 0, 20000, 20000},  // ft·oz: the N·m limits
  };
  for (const Case &c : cases) {
    Memory m;
    m.direct_preset.block.Torque_Set_Point = c.target;
    m.direct_preset.block.Joining_Torque = c.preload;
    m.direct_preset.block.set_Unit(c.unit);
    ASSERT_EQ(m.build_image(1, c.code, c.nominal), "");
    // The preset block starts at byte 50 of the image and is 26 bytes long.
    JointSettingBlock written = JointSettingBlock::from_bytes(&m.write_image[50], 26);
    EXPECT_EQ(written.Torque_Set_Point, c.written_target) << c.code << "/" << c.unit;
    EXPECT_EQ(written.Joining_Torque, c.written_preload) << c.code << "/" << c.unit;
  }
}

TEST(WrenchMemoryWrite, PresetExtensionZeroFollowsTheNominalTorque) {
  // A preset Extension of 0 is written as 19 below a nominal torque of 200000 and as 38 at 200000;
  // the byte checked is at offset 24 of the preset block.
  for (auto [nominal, extension] : {std::pair{199999u, 19}, {200000u, 38}}) {
    Memory m;
    m.direct_preset.block.Extension = 0;
    ASSERT_EQ(m.build_image(1, 20000, nominal), "");
    EXPECT_EQ(m.write_image[50 + 24], extension) << nominal;
  }
}

TEST(WrenchMemoryWrite, BlocksHoldWholeChunksUpTo62Bytes) {
  Memory m;
  Bytes result = hex("00 00 3C 00 00 0C 62 00 89 03");
  // Seven 10-byte result chunks, 70 bytes in all. Six of them (60 bytes) fit a block, since a
  // seventh would pass 62, which leaves 10 bytes for the second block.
  for (int i = 0; i < 7; ++i) m.write_image.insert(m.write_image.end(), result.begin(), result.end());
  EXPECT_EQ(m.next_write_block(), 60u);
  m.write_position = 60;
  EXPECT_EQ(m.next_write_block(), 10u);
  // A chunk that claims more bytes than the image holds is never sent past its end.
  m.write_image = hex("87 30 00 00");
  m.write_position = 0;
  EXPECT_EQ(m.next_write_block(), 0u);
}

TEST(WrenchMemoryRead, ChunkSizes) {
  struct Case {
    const char *chunk;
    std::size_t size;
  } cases[] = {{"00 00", 10}, {"7F 00", 10}, {"80 03", 4}, {"86 06", 6}, {"85 00", 2}, {"87 1B", 28}};
  for (const Case &c : cases) EXPECT_EQ(WrenchMemory::chunk_size(hex(c.chunk).data()), c.size) << c.chunk;
}

TEST(WrenchMemoryRead, SequenceWithOddLengthIsPadded) {
  Memory m;
  // Length 9 is odd, so the chunk takes 10 bytes and the parser continues after the pad.
  m.parse(hex("82 09 00 02 03 05 41 42 43 00 83 06 10 00 00 00"));
  ASSERT_EQ(m.sequences.size(), 1u);
  EXPECT_EQ(m.sequences[0].position, 0);
  EXPECT_EQ(m.sequences[0].steps, (std::vector<int64_t>{3, 5}));
  EXPECT_EQ(m.sequences[0].name, "ABC");
  EXPECT_EQ(m.time_base, 16u);  // the chunk after the pad byte was found
}

TEST(WrenchMemoryRead, FastenerNamesAndTheirGlyph) {
  Memory m;
  Bytes chunk = hex("87 1D 02 50 00 00 00 00 A8 61 00 00 12 00 00 00 CD 0C CD 0C 00 00 00 00 13 00 7F 4D 60 FF");
  m.parse(chunk);
  ASSERT_EQ(m.joint_settings.size(), 1u);
  EXPECT_EQ(m.joint_settings[0].name, "M\xC2\xB0");  // glyph dropped, 0x60 is the degree sign
  EXPECT_EQ(m.joint_settings[0].block.Position, 2);
  EXPECT_EQ(m.joint_settings[0].block.Torque_Set_Point, 25000);
}

TEST(WrenchMemoryRead, ResultsTakeNamesTimeAndSignedTorque) {
  Memory m;
  // Each parsed result takes this serial as its serno.
  m.result_serial = 123456789;
  // The results refer by index to the sequence and fastener parsed earlier in the same answer.
  m.parse(hex("83 06 00 F1 53 65 "
              "87 1C 00 50 00 00 00 00 A8 61 00 00 12 00 00 00 CD 0C CD 0C 00 00 00 00 13 00 4D 38 "
              "82 07 00 01 00 53 31 FF "
              "00 00 3C 00 00 0C 62 00 89 03 "
              "05 07 01 00 00 FF FF FF 00 80"));
  ASSERT_EQ(m.results.size(), 2u);
  const JointResultRecord &a = m.results[0], &b = m.results[1];
  EXPECT_EQ(a.sequence_name, "S1");
  EXPECT_EQ(a.joint_setting.name, "M8");
  EXPECT_EQ(a.serno, 123456789u);
  EXPECT_EQ(a.time, 1700000060);
  EXPECT_EQ(a.max_torque, 25100);
  EXPECT_EQ(a.angle(), 905);
  EXPECT_TRUE(m.said("1700000060: 25100, 905"));
  // Indexes past the lists: no sequence name, a default fastener.
  EXPECT_EQ(b.sequence_name, "");
  EXPECT_EQ(b.joint_setting.name, "");
  EXPECT_EQ(b.joint_setting.block, JointSettingBlock());
  // Both torque and angle are read as signed values.
  EXPECT_EQ(b.max_torque, -1);
  EXPECT_EQ(b.angle(), -32768);
}

// A chunk that does not fit its answer, or is shorter than its fixed part, ends the answer;
// what came before it stays, nothing of it or after it is taken.
TEST(WrenchMemoryRead, InvalidChunksEndTheAnswer) {
  const std::string good = "82 06 00 01 00 53 ";
  struct Case {
    const char *what;
    std::string tail;
  } cases[] = {
      {"result cut off", "00 00 3C 00 00"},
      {"length past the answer", "87 1C 00 50 00 00"},
      {"tag without length byte", "87"},
      {"fastener shorter than its block", "87 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 82 06 00 01 00 53"},
      {"sequence shorter than its steps", "82 05 00 03 00 00 82 06 00 01 00 53"},
      {"sequence without header", "82 02 82 06 00 01 00 53"},
      {"time base without its value", "83 02 82 06 00 01 00 53"},
      {"preset shorter than a block", "88 04 00 00 82 06 00 01 00 53"},
  };
  for (const Case &c : cases) {
    Memory m;
    // Each bad tail follows one good sequence chunk, which must be the only thing kept.
    m.parse(hex(good + c.tail));
    EXPECT_TRUE(m.said("Q87 mem dgm process: invalid length.")) << c.what;
    EXPECT_EQ(m.sequences.size(), 1u) << c.what;
    EXPECT_TRUE(m.joint_settings.empty()) << c.what;
    EXPECT_TRUE(m.results.empty()) << c.what;
    EXPECT_EQ(m.time_base, 0u) << c.what;
  }
}

TEST(WrenchMemoryRead, ShortFastenerTakesNoBytesOfTheNextChunk) {
  Memory m;
  // A fastener chunk of exactly its 26-byte block: it has no name bytes, and the next chunk is
  // parsed intact.
  Bytes chunk(26, 0);
  chunk[0] = 0x87;
  chunk[1] = 26;
  Bytes next = hex("83 06 44 33 22 11");
  chunk.insert(chunk.end(), next.begin(), next.end());
  m.parse(chunk);
  ASSERT_EQ(m.joint_settings.size(), 1u);
  EXPECT_EQ(m.joint_settings[0].name, "");
  EXPECT_EQ(m.joint_settings[0].block.Name_Head, (std::array<uint8_t, 2>{0, 0}));
  // The value bytes 44 33 22 11 read as 0x11223344, least significant byte first.
  EXPECT_EQ(m.time_base, 0x11223344u);
}

TEST(WrenchMemoryRead, OddChunksAreReportedAndSkipped) {
  Memory m;
  auto settings = m.device_settings;
  Bytes bad_settings(38, 0x77);
  bad_settings[0] = 0x86;
  bad_settings[1] = 38;
  // A settings chunk must be 40 bytes long; a 38-byte one is reported and leaves the settings
  // unchanged.
  m.parse(bad_settings);
  EXPECT_EQ(m.device_settings, settings);
  EXPECT_TRUE(m.said("default size mismatch 38!=40"));

  // The unknown tag 0x99 is reported as signed (-103) with its length and skipped by that length,
  // so the time-base chunk after it is still read.
  m.parse(hex("99 04 00 00 80 00 85 04 01 00 83 06 01 00 00 00"));
  EXPECT_TRUE(m.said("unknown mem chunk -103 l4"));
  EXPECT_EQ(m.time_base, 1u);

  Bytes good_settings(40, 0x22);
  good_settings[0] = 0x86;
  good_settings[1] = 40;
  m.parse(good_settings);
  // An accepted settings chunk is kept whole, header bytes included.
  EXPECT_EQ(Bytes(m.device_settings.begin(), m.device_settings.end()), good_settings);
}

TEST(WrenchMemoryRead, PresetKeepsItsNameBytes) {
  Memory m;
  m.direct_preset.block.Name_Head = {7, 8};
  // A preset read replaces the block's values but keeps the Name_Head set before.
  m.parse(hex("88 1A 00 50 20 4E 00 00 40 0D 03 00 02 00 00 00 00 00 00 00 00 00 00 00 26 00"));
  EXPECT_EQ(m.direct_preset.block.Torque_Set_Point, 200000);
  EXPECT_EQ(m.direct_preset.block.Extension, 38);
  EXPECT_EQ(m.direct_preset.block.Name_Head, (std::array<uint8_t, 2>{7, 8}));
}

TEST(WrenchMemoryLists, AddJointSettingFindsEqualSettings) {
  Memory m;
  JointSettingRecord angle = fastener("A", 25000, 4);
  angle.block.Angle_Set_Point = 300;
  angle.block.set_Tolerance_Function_Angle(1);
  angle.block.Upper_Tolerance_Limit_Angle = 3277;
  // add_joint_setting returns the index of an equal setting if there is one, otherwise the index
  // where the new one was added.
  EXPECT_EQ(m.add_joint_setting(angle), 0);

  JointSettingRecord same = angle;
  // The single-fastener glyph in front of the name is ignored when comparing.
  same.name = "\xE2\x8F\xA3" "A";  // the glyph of a single fastener does not count
  same.block.Joining_Torque = 0;
  EXPECT_EQ(m.add_joint_setting(same), 0);

  struct Change {
    const char *what;
    void (*apply)(JointSettingBlock &);
  } changes[] = {
      {"target", [](JointSettingBlock &b) { b.Torque_Set_Point += 1; }},
      {"angle", [](JointSettingBlock &b) { b.Angle_Set_Point += 1; }},
      {"preload", [](JointSettingBlock &b) { b.Joining_Torque += 1; }},
      {"angle tolerance", [](JointSettingBlock &b) { b.Upper_Tolerance_Limit_Angle += 1; }},
      {"unit", [](JointSettingBlock &b) { b.set_Unit(1); }},
      {"extension", [](JointSettingBlock &b) { b.Extension += 1; }},
  };
  // Each listed field, changed on its own, makes the setting a different one, so it is added at
  // index 1.
  for (const Change &c : changes) {
    Memory fresh;
    fresh.add_joint_setting(angle);
    JointSettingRecord other = angle;
    c.apply(other.block);
    EXPECT_EQ(fresh.add_joint_setting(other), 1) << c.what;
  }
}

TEST(WrenchMemoryLists, AddSequenceAndSwap) {
  Memory m;
  // Sequences are equal when their names without the glyph and their steps match; {0, 0} and "C"
  // are therefore new.
  EXPECT_EQ(m.add_sequence(sequence("\xE2\x8F\xA3" "M8", {0})), 0);
  EXPECT_EQ(m.add_sequence(sequence("\xE2\x8F\xA3" "M8", {0})), 0);
  EXPECT_EQ(m.add_sequence(sequence("M8", {0})), 0);
  EXPECT_EQ(m.add_sequence(sequence("M8", {0, 0})), 1);
  EXPECT_EQ(m.add_sequence(sequence("C", {1})), 2);
  // Positions are set by hand so that the swap can be seen keeping them tied to their slots.
  for (int i = 0; i < 3; ++i) m.sequences[i].position = uint8_t(i);

  // The entries change places while positions 1 and 2 stay with the slots.
  m.swap_sequences(1, 2);  // move down of 1 / move up of 2
  ASSERT_EQ(m.sequences.size(), 3u);
  EXPECT_EQ(m.sequences[1].name, "C");
  EXPECT_EQ(m.sequences[1].position, 1);
  EXPECT_EQ(m.sequences[2].steps, (std::vector<int64_t>{0, 0}));
  EXPECT_EQ(m.sequences[2].position, 2);
  EXPECT_EQ(m.sequences[0].position, 0);
}

// A read that cannot come from a real memory image: its answers were mixed up on the way (an
// answer taken for the next one's) or the wrench garbled them.
TEST(WrenchMemoryReadCheck, ReadsThatDoNotAddUpAreToldFromWholeImages) {
  const std::string image = worked_image;  // 112 bytes: 50 + 62
  // Two 10-byte result chunks.
  const std::string results = "00 00 3C 00 00 0C 62 00 89 03 00 00 78 00 00 0C 62 00 89 03";
  struct Answer {
    uint32_t address;
    std::string payload;
  };
  struct Case {
    const char *what;
    std::vector<Answer> answers;
    uint32_t end;
    const char *finding;  // "" for a read that adds up
  } cases[] = {
      {"the worked image in two answers", {{0, image.substr(0, 50 * 3)}, {50, image.substr(50 * 3)}}, 112, ""},
      {"and results behind it", {{0, image.substr(0, 50 * 3)}, {50, image.substr(50 * 3)}, {112, results}}, 132, ""},
      {"nothing at all", {}, 0, "the memory ends at its very start"},
      {"the first answer again", {{0, image.substr(0, 50 * 3)}, {50, image.substr(0, 50 * 3)}}, 100,
       "the header chunk again at 50"},
      {"a sequence twice", {{0, "82 05 00 00 41 FF"}, {6, "82 05 01 00 42 FF"}, {12, "82 05 00 00 43 FF"}}, 18,
       "sequence position 0 twice"},
      {"a fastener twice", {{0, image.substr(76 * 3, 28 * 3)}, {28, image.substr(76 * 3, 28 * 3)}}, 56,
       "fastener position 0 twice"},
      {"a chunk cut off at the end of its answer", {{0, "83 06 00 F1 53 65 82 07 00"}, {9, results}}, 29,
       "a chunk at 9 does not follow the one before"},
      {"an end inside a chunk", {{0, "83 06 00 F1 53 65"}}, 4, "the end at 4 is no chunk boundary"},
      {"an end behind the chunks", {{0, "83 06 00 F1 53 65"}}, 10, "the end at 10 is no chunk boundary"},
  };
  for (const Case &c : cases) {
    Memory m;
    // Clears the lists and what earlier answers recorded before this read starts.
    m.forget_read();
    for (const Answer &a : c.answers) {
      const Bytes payload = hex(a.payload);
      // Every answer is parsed with its address, which read_inconsistency then checks against the
      // chunks that came before it.
      m.parse_memory_block(payload.data(), int(payload.size() + 1), a.address);
    }
    // The end address is checked against the chunks read. A finding must begin with the case's
    // text, and rfind(..., 0) == 0 is that prefix test.
    const std::string finding = m.read_inconsistency(c.end);
    if (*c.finding == 0)
      EXPECT_EQ(finding, "") << c.what;
    else
      EXPECT_EQ(finding.rfind(c.finding, 0), 0u) << c.what << ": " << finding;
  }
}

// A new read forgets the lists and what the read before it showed.
TEST(WrenchMemoryReadCheck, NewReadStartsClean) {
  Memory m;
  const Bytes twice = hex("82 05 00 00 41 FF 82 05 00 00 42 FF 00 00 3C 00 00 0C 62 00 89 03");
  // Two sequence chunks with position 0 make this read inconsistent.
  m.parse_memory_block(twice.data(), int(twice.size() + 1), 0);
  ASSERT_NE(m.read_inconsistency(22), "");
  m.forget_read();
  EXPECT_TRUE(m.sequences.empty());
  EXPECT_TRUE(m.results.empty());
  const Bytes base = hex("83 06 00 F1 53 65");
  m.parse_memory_block(base.data(), int(base.size() + 1), 0);
  // After forget_read, a single time-base chunk ending at 6 is consistent, so nothing from the
  // earlier read remains.
  EXPECT_EQ(m.read_inconsistency(6), "");
}

}  // namespace
