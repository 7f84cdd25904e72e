/*
 * Names the two bit fields of a mode byte through method_name, masking each field before the
 * lookup.
 */
#include "rules/mode_texts.h"

#include "records/JointSettingRecord.h"
#include "Hooks/i18n.h"

std::map<int, std::string> mode_texts() { return {{0, norvane_tr("Indicating")}, {1, method_name(1)}}; }

std::map<int, std::string> method_texts() {
  std::map<int, std::string> texts;
  for (int bits = 0; bits < 16; bits += 4) texts[bits] = method_name(bits);
  return texts;
}

std::string operating_mode_name(int mode_byte) {
  // Byte 0x0D masks to 1, which is named by method_name. 0 and 3 have their own texts.
  switch (mode_byte & 3) {
    case 0: return norvane_tr("Indicating");
    case 3: return norvane_tr("not set");
    default: return method_name(mode_byte & 3);
  }
}

// Byte 0x0D masks to 12 with its bits left in place.
std::string measurement_method_name(int mode_byte) { return method_name(mode_byte & 0x0C); }
