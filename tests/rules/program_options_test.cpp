// Whether a stored option text counts as on: any decimal integer other than 0.

#include "rules/program_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramOptions, StoredTextIsOnWhenItReadsAsANonZeroNumber) {
  const struct {
    const char *stored;
    bool on;
  } cases[] = {
      {"1", true},
      {"0", false},
      {"", false},
      {"abc", false},
      {"2", true},
      {"-1", true},
      {" 7", true},
      {"1abc", true},
      {"00", false},
      // Beyond the int range the number is still not 0; cut to int it would be.
      {"4294967296", true},
      {"-4294967296", true},
      {"99999999999999999999999", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(option_value_on(c.stored), c.on);
  }
}

}  // namespace
