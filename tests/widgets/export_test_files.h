#ifndef NORVANE_TESTS_WIDGETS_EXPORT_TEST_FILES_H
#define NORVANE_TESTS_WIDGETS_EXPORT_TEST_FILES_H

// Files of the export tests: a folder of one test case, reading and writing whole files, a byte
// comparison through cmp(1), the boxes the dialog hook was asked to show, and a run under a limit
// on the file size.

#include "Hooks/dialog_hook.h"
#include "hang_guard.h"
#include "temp_dir.h"
#include "read_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace export_test {

inline bool exists(const std::string &path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::u8path(path), ignored);
}

using ::read_file;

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

// Runs `body` in a child process whose files may not grow beyond `bytes` (a write beyond fails
// with EFBIG instead of a signal) and gives back what it returned. The child touches no display:
// the walk and the files need none.
inline std::string in_child_with_file_limit(rlim_t bytes, const std::function<std::string()> &body) {
  // Bounded as a child that might hang: a writer that blocks fails the case, not the whole run.
  return in_child_within(200, [&] {
    const struct rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    return body();
  });
}

}  // namespace export_test

#endif
