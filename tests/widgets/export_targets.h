#ifndef NORVANE_TESTS_WIDGETS_EXPORT_TARGETS_H
#define NORVANE_TESTS_WIDGETS_EXPORT_TARGETS_H

// What a table export may meet at the chosen path, for both writers: regular files (new, existing,
// behind a symbolic link) it writes, and the devices and everything of odd_nodes.h it must refuse
// at once without touching them. A hang guard turns a writer that blocks into a failed test.

#include "Misc/created_file.h"

#include "export_test_files.h"
#include "hang_guard.h"
#include "odd_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace export_test {

using ::kind_of;

// The old contents of the existing regular files: longer than any export's, so that a file not cut
// first shows it.
inline std::string old_contents() { return std::string(200000, 'o'); }

class ExportTargets {
 public:
  struct Target {
    std::string name;
    std::string path;   // the path the export is given
    int error;          // 0: written; else the writer's error
    std::string reason; // the reason its error box gives
    std::string file;   // the regular file that holds the export
    std::string kind;   // what the path names afterwards
  };

  explicit ExportTargets(const TempDir &dir) {
    write_file(dir.file("linked"), old_contents());
    EXPECT_EQ(symlink("linked", dir.file("to a file").c_str()), 0);
    write_file(dir.file("existing"), old_contents());

    const std::string not_regular = "Not a regular file";
    for (const OddKindRow &row : odd_kinds()) {
      std::string name = row.name;
      std::replace(name.begin(), name.end(), '/', ' ');
      nodes.push_back(std::make_unique<OddNode>(row, dir.file(name)));
      if (!nodes.back()->placed) continue;
      all.push_back({row.name, nodes.back()->path, row.error, row.error == EISDIR ? "Is a directory" : not_regular, "",
                     row.named});
    }
    all.insert(all.end(), {
        {"/dev/full", "/dev/full", not_a_regular_file, not_regular, "", "character device"},
        {"/dev/null", "/dev/null", not_a_regular_file, not_regular, "", "character device"},
        {"a link to a regular file", dir.file("to a file"), 0, "", dir.file("linked"), "symbolic link"},
        {"a new file", dir.file("new"), 0, "", dir.file("new"), "regular file"},
        {"an existing regular file", dir.file("existing"), 0, "", dir.file("existing"), "regular file"},
    });
  }

  // What changed of the things that are no regular files (a byte come through a FIFO a reader
  // holds, one of them gone): empty when nothing.
  std::string nodes_changed() const {
    std::string changed;
    for (const auto &node : nodes) changed += node->changed();
    return changed;
  }

  std::vector<Target> all;

 private:
  std::vector<std::unique_ptr<OddNode>> nodes;
};

}  // namespace export_test

#endif
