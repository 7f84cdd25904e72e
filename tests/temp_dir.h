#ifndef NORVANE_TESTS_TEMP_DIR_H
#define NORVANE_TESTS_TEMP_DIR_H

// A folder of its own under $TMPDIR (else /tmp) for one test case or fixture, removed with everything in
// it when the object goes, also when the test stopped at a failed assertion.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

#endif
