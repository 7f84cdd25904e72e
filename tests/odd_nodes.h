#ifndef NORVANE_TESTS_ODD_NODES_H
#define NORVANE_TESTS_ODD_NODES_H

// What a writer of the program may find at the name it writes instead of a regular file: a FIFO
// (with or without a reader), a folder, a device, a socket, and links to a device, a FIFO and a
// folder. Every writer refuses each at once, without blocking and without touching it; a hang guard
// (hang_guard.h) turns one that blocks into a failed test.

#include "Misc/created_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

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

enum class OddKind { fifo, read_fifo, folder, device, socket, link_to_device, link_to_fifo, link_to_folder };

struct OddKindRow {
  OddKind kind;
  const char *name;
  const char *named;  // what the path names, before and after the writer (kind_of)
  int error;          // what open_regular_file gives for it
};

inline const std::vector<OddKindRow> &odd_kinds() {
  static const std::vector<OddKindRow> rows = {
      {OddKind::fifo, "a FIFO nobody reads", "FIFO", not_a_regular_file},
      {OddKind::read_fifo, "a FIFO a reader holds open", "FIFO", not_a_regular_file},
      {OddKind::folder, "a folder", "folder", EISDIR},
      {OddKind::device, "a device that takes nothing", "character device", not_a_regular_file},
      {OddKind::socket, "a socket", "socket", not_a_regular_file},
      {OddKind::link_to_device, "a link to /dev/null", "symbolic link", not_a_regular_file},
      {OddKind::link_to_fifo, "a link to a FIFO nobody reads", "symbolic link", not_a_regular_file},
      {OddKind::link_to_folder, "a link to a folder", "symbolic link", EISDIR},
  };
  return rows;
}

inline const OddKindRow &odd_kind(OddKind kind) {
  for (const OddKindRow &row : odd_kinds())
    if (row.kind == kind) return row;
  throw std::logic_error("no such kind");
}

// A test's name for a row of a table over odd_kinds().
inline std::string odd_kind_test_name(const testing::TestParamInfo<OddKindRow> &info) {
  std::string name;
  for (const char *c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

inline void PrintTo(const OddKindRow &row, std::ostream *os) { *os << row.name; }

// One such thing placed at `path` for the object's life (what a link names lies beside it, at
// "<path> (linked)"), removed again at the end. A thing that cannot be placed fails the test.
class OddNode {
 public:
  OddNode(const OddKindRow &row, std::string path) : row(row), path(std::move(path)), target(this->path + " (linked)") {
    remove();
    placed = place();
    // Only a device may be beyond a test's rights (a container without them); the rest is a fault.
    if (!placed && !(row.kind == OddKind::device && errno == EPERM))
      ADD_FAILURE() << "no " << row.name << " at " << this->path << ": " << std::strerror(errno);
  }
  ~OddNode() {
    if (reader >= 0) close(reader);
    remove();
  }
  OddNode(const OddNode &) = delete;
  OddNode &operator=(const OddNode &) = delete;

  // Empty when the path still names what was placed, what a link names is still there, and no byte
  // came through a FIFO a reader held; else what changed.
  std::string changed() const {
    std::string what;
    if (kind_of(path) != row.named) what += "the path now names a " + kind_of(path) + ". ";
    const char *linked = row.kind == OddKind::link_to_fifo ? "FIFO" : row.kind == OddKind::link_to_folder ? "folder" : nullptr;
    if (linked && kind_of(target) != linked) what += "what the link names is now a " + kind_of(target) + ". ";
    if (reader >= 0) {
      char buffer[256];
      const ssize_t n = read(reader, buffer, sizeof buffer);
      if (n > 0) what += "bytes came through the FIFO. ";
    }
    return what;
  }

  const OddKindRow &row;
  const std::string path;
  // False for a device where the test may make none: the case goes on without that row.
  bool placed = false;

 private:
  bool place() {
    switch (row.kind) {
      case OddKind::fifo:
        return mkfifo(path.c_str(), 0666) == 0;
      case OddKind::read_fifo:
        if (mkfifo(path.c_str(), 0666) != 0) return false;
        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return reader >= 0;
      case OddKind::folder:
        return mkdir(path.c_str(), 0777) == 0;
      case OddKind::device:
        return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;  // as /dev/full
      case OddKind::socket: {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // The socket's file stays when its descriptor goes: nobody listens at it.
        const bool bound = fd >= 0 && path.size() < sizeof address.sun_path &&
                           bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0) close(fd);
        return bound;
      }
      case OddKind::link_to_device:
        return symlink("/dev/null", path.c_str()) == 0;
      case OddKind::link_to_fifo:
        return mkfifo(target.c_str(), 0666) == 0 && symlink(target.c_str(), path.c_str()) == 0;
      case OddKind::link_to_folder:
        return mkdir(target.c_str(), 0777) == 0 && symlink(target.c_str(), path.c_str()) == 0;
    }
    return false;
  }
  void remove() const {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::filesystem::remove_all(target, ignored);
  }

  const std::string target;
  int reader = -1;
};

#endif
