// A fastener block from the fields the panel shows, for tables of blocks; the bytes the panel never
// touches (tag, length, position, bytes 26-27) carry values of their own, so that a test sees them kept.
#ifndef NORVANE_TESTS_JOINT_BLOCK_FIELDS_H
#define NORVANE_TESTS_JOINT_BLOCK_FIELDS_H

#include "records/JointSettingRecord.h"

namespace {

struct Fields {
  uint8_t method_byte, unit_byte;
  int32_t preload, target;
  int16_t angle;
  uint16_t torque_upper, torque_lower, angle_upper, angle_lower, extension;
  uint8_t alert = 80;
};

inline JointSettingBlock block(const Fields &f) {
  JointSettingBlock b;
  b.Tag = 0x87;
  b.Length = 0x1E;
  b.Position = 5;
  b.Name_Head = {0xAB, 0xCD};
  b.Attention = f.alert;
  b.Method_Byte = f.method_byte;
  b.Unit_Byte = f.unit_byte;
  b.Joining_Torque = f.preload;
  b.Torque_Set_Point = f.target;
  b.Angle_Set_Point = f.angle;
  b.Upper_Tolerance_Limit_Torque = f.torque_upper;
  b.Lower_Tolerance_Limit_Torque = f.torque_lower;
  b.Upper_Tolerance_Limit_Angle = f.angle_upper;
  b.Lower_Tolerance_Limit_Angle = f.angle_lower;
  b.Extension = f.extension;
  return b;
}

}  // namespace

#endif
