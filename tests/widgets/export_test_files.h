#ifndef NORVANE_TESTS_WIDGETS_EXPORT_TEST_FILES_H
#define NORVANE_TESTS_WIDGETS_EXPORT_TEST_FILES_H

// Files of the export tests: a folder of one test case, reading and writing whole files, a byte
// comparison through cmp(1), and the boxes the dialog hook was asked to show.

#include "datastore/dialog_hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace export_test {

class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/norvane_export_XXXXXX";
    if (mkdtemp(name)) path = name;
    EXPECT_FALSE(path.empty());
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  std::string file(const std::string &name) const { return path + "/" + name; }
  std::string path;
};

inline bool exists(const std::string &path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::u8path(path), ignored);
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Whether cmp(1) finds the file equal to `expected` (written next to it as <path>.expected).
inline bool same_bytes(const std::string &path, const std::string &expected) {
  const std::string reference = path + ".expected";
  write_file(reference, expected);
  const std::string command = "cmp -s '" + path + "' '" + reference + "'";
  const bool same = std::system(command.c_str()) == 0;
  std::filesystem::remove(reference);
  return same;
}

// Stands in for the user at every box while it lives: records each box and gives the answers in
// turn, the last one again and again.
class Boxes {
 public:
  explicit Boxes(std::vector<int> answers = {dialog_ok}) {
    set_dialog_answerer([this, answers](const DialogRequest &r) {
      seen.push_back(r);
      return answers.at(std::min(seen.size(), answers.size()) - 1);
    });
  }
  ~Boxes() { set_dialog_answerer(DialogAnswerer()); }
  Boxes(const Boxes &) = delete;
  Boxes &operator=(const Boxes &) = delete;
  std::vector<DialogRequest> seen;
};

}  // namespace export_test

#endif
