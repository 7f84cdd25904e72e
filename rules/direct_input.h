#ifndef NORVANE_RULES_DIRECT_INPUT_H
#define NORVANE_RULES_DIRECT_INPUT_H

// The Home page's "Direct Input" group: the wrench's direct preset as eleven markup texts. Numbers
// use "." and no grouping in every locale and round halves away from zero; a value the preset's
// method does not use stays empty.

#include "records/JointSettingRecord.h"

#include <string>

struct DirectInputTexts {
  std::string method, mode, extension, alert;
  std::string m_minus, mt, m_plus;
  std::string angle_minus, angle_target, angle_plus;
  std::string mf;
};

// All empty when `connected` is false.
DirectInputTexts direct_input_texts(const JointSettingBlock &preset, bool connected);

#endif
