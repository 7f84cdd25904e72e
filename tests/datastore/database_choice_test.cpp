// Which main database file the program opens, with a stand-in for the system settings.

#include "datastore/database_choice.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The chosen file, and how often the settings were asked.
struct Choice {
  std::string file;
  int asked = 0;
};
Choice choose(const std::string &local, const std::string &configured) {
  Choice c;
  c.file = choose_database_file([&] { return ++c.asked, configured; }, local);
  return c;
}

TEST(DatabaseChoice, LocalFileUnlessItIsMissingOrReadOnly) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const std::string local = dir.path + "/norvane.db";

  Choice absent = choose(local, "/srv/X.db");
  EXPECT_EQ(absent.file, "/srv/X.db");
  EXPECT_EQ(absent.asked, 1);
  EXPECT_EQ(choose(local, "").file, local) << "missing and nothing configured: the local file is created";
  EXPECT_FALSE(fs::exists(local)) << "choosing creates nothing";

  std::ofstream(local) << "";
  Choice writable = choose(local, "/srv/X.db");
  EXPECT_EQ(writable.file, local);
  EXPECT_EQ(writable.asked, 0);
}

// A read-only file needs a user other than root (for root every file is writable). As root the
// test runs itself again as nobody.
TEST(DatabaseChoice, ReadOnlyLocalFileAsNonRoot) {
  if (geteuid() != 0) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string local = dir.path + "/norvane.db";
    std::ofstream(local) << "";
    ASSERT_EQ(chmod(local.c_str(), 0444), 0);
    ASSERT_NE(access(local.c_str(), W_OK), 0);
    EXPECT_EQ(choose(local, "/srv/X.db").file, "/srv/X.db");
    EXPECT_EQ(choose(local, "").file, local) << "nothing configured: the read-only file is opened all the same";
    return;
  }
  ASSERT_EQ(std::getenv("NORVANE_CHOICE_AS_NOBODY"), nullptr) << "setpriv left the test running as root";
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv (util-linux) is missing: cannot run as nobody";

  // A copy of this program where nobody may run it, wherever the build tree is.
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const std::string self = dir.path + "/self_test";
  fs::copy_file("/proc/self/exe", self);
  ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
  ASSERT_EQ(chmod(self.c_str(), 0755), 0);
  // Not a shard of a whole run, which would leave this case to another shard.
  const std::string command = "/usr/bin/env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX NORVANE_CHOICE_AS_NOBODY=1 "
                              "/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups " + self +
                              " --gtest_filter=DatabaseChoice.ReadOnlyLocalFileAsNonRoot 2>&1";
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

}  // namespace
