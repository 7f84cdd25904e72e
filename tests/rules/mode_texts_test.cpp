// Texts of the mode byte: the rows the fastener panel offers and the names shown elsewhere.

#include "rules/mode_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(ModeTexts, OfferedRowsAndNamesOfEveryBitPattern) {
  EXPECT_EQ(mode_texts(), (std::map<int, std::string>{{0, "Indicating"}, {1, "Peak-hold"}}));
  EXPECT_EQ(method_texts(), (std::map<int, std::string>{
                                {0, "Torque"}, {4, "Angle"}, {8, "Torque(+Angle)"}, {12, "Angle(+Torque)"}}));
  struct Case {
    int byte;
    const char *mode, *method;
  } cases[] = {
      {0x00, "Indicating", "Torque"}, {0x01, "Peak-hold", "Torque"},  {0x02, "Click", "Torque"},
      {0x07, "not set", "Angle"},     {0x0D, "Peak-hold", "Angle(+Torque)"}, {0x03, "not set", "Torque"},
      {0xFA, "Click", "Torque(+Angle)"} /* tolerance bits play no part */,
  };
  for (const Case &c : cases) {
    EXPECT_EQ(operating_mode_name(c.byte), c.mode) << c.byte;
    EXPECT_EQ(measurement_method_name(c.byte), c.method) << c.byte;
  }
}

}  // namespace
