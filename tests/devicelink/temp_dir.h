#ifndef NORVANE_TESTS_DEVICELINK_TEMP_DIR_H
#define NORVANE_TESTS_DEVICELINK_TEMP_DIR_H

// A directory of one test case, removed with its contents at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class TempDir {
public:
  TempDir() {
    char name[] = "/tmp/norvane_link_XXXXXX";
    if (mkdtemp(name))
      path = name;
    EXPECT_FALSE(path.empty());
  }
  ~TempDir() {
    if (!path.empty())
      (void)system(("rm -rf '" + path + "'").c_str());
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  std::string file(const std::string &name) const { return path + "/" + name; }

  std::string path;
};

#endif
