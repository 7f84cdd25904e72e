#include "wsim_pty.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace wsim {

static std::runtime_error sys_error(const std::string &what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

Pty::Pty(std::string link_path) : link_path_(std::move(link_path)) {
  struct stat st;
  // Never replace something that is not a link of ours.
  if (!link_path_.empty() && lstat(link_path_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
    throw std::runtime_error(link_path_ + " exists and is not a symbolic link");
}

Pty::~Pty() { close(); }

void Pty::open() {
  if (is_open())
    return;
  char name[256];
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
    throw sys_error("openpty");
  slave_path_ = name;
  termios tio;
  if (tcgetattr(slave_, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  try {
    publish();
  } catch (...) {
    // Closed again, so that the next open() makes and publishes a new pair.
    ::close(master_);
    ::close(slave_);
    master_ = slave_ = -1;
    throw;
  }
}

void Pty::close() {
  if (!is_open())
    return;
  unpublish();
  ::close(master_);
  ::close(slave_);
  master_ = slave_ = -1;
}

int Pty::unread_by_host() const {
  if (slave_ < 0)
    return 0;
  // Bytes written to the master reach the slave's input queue later, from a kernel worker; a
  // poll on the slave hands them on at once, so that FIONREAD counts them.
  pollfd p{slave_, POLLIN, 0};
  ::poll(&p, 1, 0);
  int n = 0;
  if (ioctl(slave_, FIONREAD, &n) != 0)
    return 0;
  return n;
}

void Pty::publish() {
  if (link_path_.empty())
    return;
  std::string tmp = link_path_ + ".new" + std::to_string(getpid());
  ::unlink(tmp.c_str());
  if (symlink(slave_path_.c_str(), tmp.c_str()) != 0)
    throw sys_error("symlink " + tmp);
  if (rename(tmp.c_str(), link_path_.c_str()) != 0) {
    ::unlink(tmp.c_str());
    throw sys_error("rename to " + link_path_);
  }
}

void Pty::unpublish() {
  struct stat st;
  if (!link_path_.empty() && lstat(link_path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    ::unlink(link_path_.c_str());
}

} // namespace wsim
