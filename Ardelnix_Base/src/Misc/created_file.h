#ifndef ARDELNIX_MISC_CREATED_FILE_H
#define ARDELNIX_MISC_CREATED_FILE_H

// The regular file a writer created or truncated, so that a failed write removes that file only,
// and only while the path still names it: never a device, never a file someone put there since.

#include <cstddef>
#include <string>
#include <sys/types.h>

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
