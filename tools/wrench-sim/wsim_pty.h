#ifndef WRENCH_SIM_PTY_H
#define WRENCH_SIM_PTY_H

// The pseudo-terminal the simulated wrench sits behind. The slave is put into raw mode and kept open
// here too, so that the host closing its side does not hang the pair up. Its path can be published
// through a symlink that is re-pointed whenever the pair is made anew.

#include <string>

namespace wsim {

class Pty {
public:
  // link_path may be empty (no symlink). Opens nothing yet.
  explicit Pty(std::string link_path = {});
  ~Pty();
  Pty(const Pty &) = delete;
  Pty &operator=(const Pty &) = delete;

  // Opens a new pair and publishes it. Throws std::runtime_error.
  void open();
  // Closes both sides (the host sees the device go away) and removes the symlink.
  void close();
  bool is_open() const { return master_ >= 0; }
  int master() const { return master_; }
  // Bytes written to the host that it has not read yet.
  int unread_by_host() const;
  const std::string &slave_path() const { return slave_path_; }
  const std::string &link_path() const { return link_path_; }

private:
  void publish();
  void unpublish();

  std::string link_path_;
  std::string slave_path_;
  int master_ = -1;
  int slave_ = -1;
};

} // namespace wsim

#endif
