#ifndef NORVANE_WIDGETS_CREATED_FILE_H
#define NORVANE_WIDGETS_CREATED_FILE_H

// The regular file an export created or truncated, so that a failed export removes that file only,
// and only while the path still names it: never a device, never a file someone put there since.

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

#endif
