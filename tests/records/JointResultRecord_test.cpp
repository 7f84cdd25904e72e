// Result chunks into records.

#include "records/JointResultRecord.h"

#include "Misc/EntryValueFixed.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

TEST(ResultChunk, SignExtendsTheTorqueAndLooksUpSequenceAndFastener) {
  std::vector<SequenceRecord> sequences(2);
  sequences[1].name = "Wheel";
  std::vector<JointSettingRecord> settings(1);
  settings[0].name = "M8";
  settings[0].block.Torque_Set_Point = 25000;

  struct Case { std::vector<uint8_t> chunk; int32_t torque; int32_t time; std::string sequence, setting; int16_t angle; };
  // The chunk bytes read as follows: byte 0 is the sequence index and byte 1 the fastener index.
  // Bytes 2-4 are a little-endian time offset added to the base (0x10 gives 1000016). Bytes 5-7
  // are a signed 24-bit torque (ff ff ff gives -1, 00 00 80 gives -8388608), and bytes 8-9 the
  // signed angle (00 80 gives -32768). Sequence index 0 names an empty first sequence and index 2
  // none, so both give "".
  for (const Case &c : std::vector<Case>{
           {{1, 0, 0x10, 0, 0, 0xff, 0xff, 0xff, 0x00, 0x80}, -1, 1000016, "Wheel", "M8", -32768},
           {{0, 0, 0xff, 0xff, 0xff, 0x00, 0x00, 0x80, 0x2c, 0x01}, -8388608, 1000000 + 0xffffff, "", "M8", 300},
           {{2, 1, 0, 0, 0, 0xff, 0xff, 0x7f, 0xff, 0x7f}, 8388607, 1000000, "", "", 32767}}) {
    JointResultRecord r = result_from_chunk(c.chunk.data(), 1000000, 4711, sequences, settings);
    EXPECT_EQ(r.max_torque, c.torque);
    EXPECT_EQ(r.time, c.time);
    EXPECT_EQ(r.serno, 4711u);
    EXPECT_EQ(r.sequence_name, c.sequence);
    EXPECT_EQ(r.joint_setting.name, c.setting);
    EXPECT_EQ(r.angle(), c.angle);
    EXPECT_EQ(r.id, 0);
  }
  // An index past the fasteners read gives the all-zero default setting.
  uint8_t past[10] = {0, 1};
  // Fastener index 1 is past the single setting read.
  EXPECT_EQ(result_from_chunk(past, 0, 0, sequences, settings).joint_setting.block, JointSettingBlock());
}

}  // namespace
