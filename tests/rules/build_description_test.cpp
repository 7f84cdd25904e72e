// The build description names the system the program was built on and the compiler that built it.

#include "rules/build_description.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

namespace {

TEST(BuildDescription, NamesTheBuildSystemThenTheCompiler) {
  const std::string text = build_description();
  utsname host{};
  ASSERT_EQ(uname(&host), 0);
  // The tests run on the kind of system they were built on.
  const std::string start = std::string("build on: ") + host.sysname + " ";
  EXPECT_EQ(text.compare(0, start.size(), start), 0) << text;
  const std::size_t comma = text.find(", ", start.size());
  ASSERT_NE(comma, std::string::npos) << text;
  EXPECT_GT(comma, start.size()) << "no release after the system: " << text;
  EXPECT_NE(text.find(__VERSION__, comma), std::string::npos) << text;
}

}  // namespace
