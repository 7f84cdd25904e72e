// The usage mode asked for by the words of the program path.

#include "rules/usage_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// easy gives 2, admin 1, debug 3, full 4, and none 0. Words count inside names such as
// norvane-admin, only in lower case, and the last one wins: easy-full gives 4 and
// /a/admin/easy/debug gives 3.
TEST(UsageModeFromPath, WordsAnywhereCaseSensitiveLaterWins) {
  struct Case { std::string path; int mode; };
  for (const Case &c : std::vector<Case>{{"/x/easy/norvane", 2},
                                         {"/x/admin/norvane", 1},
                                         {"/a/admin/easy/debug/norvane", 3},
                                         {"/x/EASY/norvane", 0},
                                         {"/x/easy-full/norvane", 4},
                                         {"norvane", 0},
                                         {"./norvane-admin", 1},
                                         {"/opt/admin/norvane-easy", 2},
                                         {"/opt/norvane-debug", 3},
                                         {"/opt/debug/norvane-full", 4},
                                         {"", 0}})
    EXPECT_EQ(int(usage_mode_from_path(c.path)), c.mode) << c.path;
}

}  // namespace
