/*
 * Runs wrench-sim as a child process and reads its standard output through a pipe, one line at a
 * time. The constructor forks and execs the program, then blocks until the first line arrives and
 * keeps it as the terminal path. next_line keeps any unread bytes in buffered_, so later lines,
 * such as a new path after a vanish, are not lost. pull_cable and stop signal the child. stop
 * reaps it only once and remembers its exit status.
 */
#include "wsim_child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace wsim {

std::string ChildSimulator::default_program() {
  const char *env = std::getenv("WRENCH_SIM");
  if (env && *env)
    return env;
  // Test programs live in <build>/tests, the simulator in <build>/tools/wrench-sim.
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return {};
  std::string exe(self, size_t(n));
  // Example: for /b/tests/t the candidate is /b/tests/../tools/wrench-sim/wrench-sim.
  std::string candidate = exe.substr(0, exe.rfind('/')) + "/../tools/wrench-sim/wrench-sim";
  return access(candidate.c_str(), X_OK) == 0 ? candidate : std::string();
}

ChildSimulator::ChildSimulator(const std::vector<std::string> &args, std::string program, unsigned timeout_ms) {
  if (program.empty())
    program = default_program();
  if (program.empty())
    throw std::runtime_error("WRENCH_SIM is not set and no wrench-sim lies beside the tests");
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the exec'd program. The dup2 copy on standard output
  // does not carry the flag, so it is the only end that survives execv.
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  std::vector<std::string> argv_store{program};
  argv_store.insert(argv_store.end(), args.begin(), args.end());
  std::vector<char *> argv;
  // The pointers point into argv_store, which must outlive execv. Building them before fork means
  // the child does not allocate.
  for (std::string &s : argv_store)
    argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    execv(program.c_str(), argv.data());
    // If execv fails, the child exits with 127. The parent then reads end of file, so next_line
    // returns empty and the constructor stops the child and throws.
    _exit(127);
  }
  ::close(fds[1]);
  out_ = fds[0];
  path_ = next_line(timeout_ms);
  if (path_.empty()) {
    stop();
    throw std::runtime_error(program + " did not print the path of its terminal");
  }
}

ChildSimulator::~ChildSimulator() {
  stop();
  if (out_ >= 0)
    ::close(out_);
}

std::string ChildSimulator::next_line(unsigned timeout_ms) {
  // The deadline is fixed once, so partial reads and interrupted polls together still end within
  // timeout_ms.
  auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    size_t nl = buffered_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
    if (left.count() <= 0 || out_ < 0)
      return {};
    pollfd p{out_, POLLIN, 0};
    // A poll that times out or fails loops back, and the time-left check then ends the wait.
    if (::poll(&p, 1, int(left.count())) <= 0)
      continue;
    char buf[256];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0)
      return {};
    buffered_.append(buf, size_t(n));
  }
}

void ChildSimulator::pull_cable() {
  if (pid_ > 0)
    kill(pid_, SIGUSR1);
}

int ChildSimulator::stop() {
  if (pid_ <= 0)
    return status_;
  kill(pid_, SIGTERM);
  int st = 0;
  // waitpid is retried when a signal interrupts it, so the child is always reaped before pid_ is
  // forgotten.
  while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return status_;
}

} // namespace wsim
