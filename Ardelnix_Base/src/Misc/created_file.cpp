#include "Misc/created_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

CreatedFile::CreatedFile(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    regular = true;
    device = st.st_dev;
    inode = st.st_ino;
  }
}

void CreatedFile::remove_at(const std::string &path) const {
  if (!regular) return;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device && st.st_ino == inode)
    ::unlink(path.c_str());
}

int write_fully(int fd, const char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    data += n;
    size -= size_t(n);
  }
  return 0;
}
