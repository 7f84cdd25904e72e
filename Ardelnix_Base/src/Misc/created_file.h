#ifndef ARDELNIX_MISC_CREATED_FILE_H
#define ARDELNIX_MISC_CREATED_FILE_H

// The regular file a writer opens, created or truncated, so that a failed write removes that file
// only, and only while the path still names it: never a device, never a file someone put there since.

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

// The failure of open_regular_file for a path that names something else than a regular file or a
// folder (a FIFO, a device, a socket): no errno says that, so it lies outside their range.
constexpr int not_a_regular_file = -1;

// Opens `path` for writing only as a regular file, new or existing (also through a symbolic link),
// and only then truncates it: a FIFO, a device, a socket or a folder is refused before anything is
// written or cut, and a FIFO nobody reads does not block. The descriptor (close-on-exec), or -1
// with `error` set: an errno, or not_a_regular_file.
int open_regular_file(const std::string &path, int &error);

// The same file as a stream for binary writing: the one opener's descriptor under stdio, or null
// with `error` set as open_regular_file sets it (a file made for a stream that could not be had is
// removed again).
std::FILE *open_regular_stream(const std::string &path, int &error);

class CreatedFile {
 public:
  CreatedFile() = default;
  // The file open as `fd`; nothing is noted unless it is a regular file.
  explicit CreatedFile(int fd);
  void remove_at(const std::string &path) const;

 private:
  bool regular = false;
  dev_t device = 0;
  ino_t inode = 0;
};

// Writes all `size` bytes to `fd`, again after an interruption: 0, or the errno of the first failure
// (EIO when the file takes nothing).
int write_fully(int fd, const char *data, size_t size);

#endif
