// The names under which no library or infrastructure row is stored.

#include "rules/blank_name.h"

#include <gtest/gtest.h>

namespace {

TEST(BlankName, NothingButWhiteSpaceIsBlank) {
  const struct {
    const char *name;
    bool blank;
  } cases[] = {
      {"", true},       {" ", true},       {"   ", true},   {" \t ", true},
      {"a", false},     {"  a  ", false},  {"_", false},    {"\xc3\xa4", false},
  };
  for (const auto &c : cases) EXPECT_EQ(blank_name(c.name), c.blank) << "'" << c.name << "'";
}

}  // namespace
