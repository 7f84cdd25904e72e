// Every case of every test program begins with the program's logs of repeated lines as a fresh
// process has them (linked into each test program): a line an earlier case told is told in full
// again, the first lines of each kind come out of a whole allowance and the window's budget is whole.
// Cases that read what the program prints then pass in any order in one process.
#include "Misc/repeat_log.h"

#include <gtest/gtest.h>

namespace {

struct FreshOutput : testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { repeat_forget_all(program_budget()); }
};

const bool listening = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshOutput);
  return true;
}();

}  // namespace
