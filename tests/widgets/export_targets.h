#ifndef NORVANE_TESTS_WIDGETS_EXPORT_TARGETS_H
#define NORVANE_TESTS_WIDGETS_EXPORT_TARGETS_H

// What a table export may meet at the chosen path, for both writers: regular files (new, existing,
// behind a symbolic link) it writes, and FIFOs, devices, a folder and a socket it must refuse at
// once without touching them. A hang guard turns a writer that blocks into a failed test.

#include "Misc/created_file.h"

#include "export_test_files.h"
#include "hang_guard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace export_test {

// What the path names itself (a link is not followed).
inline std::string kind_of(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISREG(st.st_mode)) return "regular file";
  if (S_ISLNK(st.st_mode)) return "symbolic link";
  if (S_ISFIFO(st.st_mode)) return "FIFO";
  if (S_ISCHR(st.st_mode)) return "character device";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISSOCK(st.st_mode)) return "socket";
  return "something else";
}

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
    const std::string fifo = dir.file("nobody reads.fifo"), read_fifo = dir.file("read.fifo");
    EXPECT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    EXPECT_EQ(mkfifo(read_fifo.c_str(), 0666), 0);
    reader = open(read_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader, 0);
    EXPECT_EQ(mkdir(dir.file("folder").c_str(), 0777), 0);
    socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, dir.file("socket").c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(socket_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    EXPECT_EQ(symlink(fifo.c_str(), dir.file("to the fifo").c_str()), 0);
    write_file(dir.file("linked"), old_contents());
    EXPECT_EQ(symlink("linked", dir.file("to a file").c_str()), 0);
    write_file(dir.file("existing"), old_contents());

    const std::string not_regular = "Not a regular file";
    all = {
        {"a FIFO nobody reads", fifo, not_a_regular_file, not_regular, "", "FIFO"},
        {"a FIFO a reader holds open", read_fifo, not_a_regular_file, not_regular, "", "FIFO"},
        {"/dev/full", "/dev/full", not_a_regular_file, not_regular, "", "character device"},
        {"/dev/null", "/dev/null", not_a_regular_file, not_regular, "", "character device"},
        {"a folder", dir.file("folder"), EISDIR, "Is a directory", "", "folder"},
        {"a socket", dir.file("socket"), not_a_regular_file, not_regular, "", "socket"},
        {"a link to the FIFO", dir.file("to the fifo"), not_a_regular_file, not_regular, "", "symbolic link"},
        {"a link to a regular file", dir.file("to a file"), 0, "", dir.file("linked"), "symbolic link"},
        {"a new file", dir.file("new"), 0, "", dir.file("new"), "regular file"},
        {"an existing regular file", dir.file("existing"), 0, "", dir.file("existing"), "regular file"},
    };
  }
  ~ExportTargets() {
    if (reader >= 0) close(reader);
    if (socket_fd >= 0) close(socket_fd);
  }
  ExportTargets(const ExportTargets &) = delete;
  ExportTargets &operator=(const ExportTargets &) = delete;

  // What the reader of the FIFO got: nothing, when no writer wrote to it.
  std::string fifo_output() const {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    return out;
  }

  std::vector<Target> all;

 private:
  int reader = -1;
  int socket_fd = -1;
};

}  // namespace export_test

#endif
