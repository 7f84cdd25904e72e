#ifndef NORVANE_TESTS_TEMP_DIR_H
#define NORVANE_TESTS_TEMP_DIR_H

// A folder of its own under $TMPDIR (else /tmp) for one test case or fixture, removed with everything in
// it when the object goes, also when the test stopped at a failed assertion.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class TempDir {
public:
  TempDir() {
    const char *top = std::getenv("TMPDIR");
    std::string name = std::string(top && *top ? top : "/tmp") + "/norvane_XXXXXX";
    if (mkdtemp(name.data()))
      path = name;
    EXPECT_FALSE(path.empty()) << "no temporary folder";
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty())
      std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  std::string file(const std::string &name) const { return path + "/" + name; }

  std::string path;
};

// The process works in `folder` for the object's life and then where it worked before: a case that left
// the process in its removed temporary folder would fail every later case that asks for its folder.
class WorkingFolder {
public:
  explicit WorkingFolder(const std::string &folder) {
    char here[4096];
    if (getcwd(here, sizeof here))
      before_ = here;
    EXPECT_FALSE(before_.empty()) << "no working folder";
    EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
  }
  ~WorkingFolder() {
    if (!before_.empty()) {
      EXPECT_EQ(chdir(before_.c_str()), 0) << before_;
    }
  }
  WorkingFolder(const WorkingFolder &) = delete;
  WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
  std::string before_;
};

#endif
