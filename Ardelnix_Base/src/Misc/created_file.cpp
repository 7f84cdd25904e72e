/*
 * A path is opened for writing without truncation and checked with fstat to be a regular file;
 * only then is O_NONBLOCK cleared and the file cut. CreatedFile notes device and inode, so later
 * removal unlinks the path only while it still names that file. write_fully loops over partial
 * writes.
 */
#include "Misc/created_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_regular_file(const std::string &path, int &error) {
  // Without O_TRUNC: a file is cut only once it is known to be a regular one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Only a FIFO nobody reads, a socket or a device without its driver answer a writer so.
    error = errno == ENXIO ? not_a_regular_file : errno;
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = not_a_regular_file;
  } else {
    const int flags = fcntl(fd, F_GETFL);
    // Each call runs only if the one before it succeeded, so errno belongs to the call that
    // failed. Truncation comes last, after the regular-file check.
    error = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ftruncate(fd, 0) != 0 ? errno : 0;
  }
  if (!error) return fd;
  ::close(fd);
  return -1;
}

std::FILE *open_regular_stream(const std::string &path, int &error) {
  const int fd = open_regular_file(path, error);
  if (fd < 0) return nullptr;
  std::FILE *file = fdopen(fd, "wb");
  if (!file) {
    error = errno;
    // The device and inode are noted while the descriptor is still open, because fstat needs it.
    const CreatedFile created(fd);
    ::close(fd);
    created.remove_at(path);
  }
  return file;
}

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
  // lstat does not follow links, so a symbolic link now at the path is not S_ISREG and is left
  // alone, along with its target.
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device && st.st_ino == inode)
    ::unlink(path.c_str());
}

int write_fully(int fd, const char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    // A write interrupted before anything is written is retried; a return of 0 ends the loop with
    // EIO.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    data += n;
    size -= size_t(n);
  }
  return 0;
}
