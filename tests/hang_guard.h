#ifndef NORVANE_TESTS_HANG_GUARD_H
#define NORVANE_TESTS_HANG_GUARD_H

// For the tests of a writer that must never block the window.

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// While it lives, a call blocked for `seconds` is interrupted (EINTR: the handler is installed
// without SA_RESTART) and fired() says so, instead of the test hanging for good.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds = 1) {
    struct sigaction action {};
    action.sa_handler = [](int) { flag() = 1; };
    sigemptyset(&action.sa_mask);
    flag() = 0;
    sigaction(SIGALRM, &action, &previous);
    alarm(seconds);
  }
  ~HangGuard() {
    alarm(0);
    sigaction(SIGALRM, &previous, nullptr);
  }
  HangGuard(const HangGuard &) = delete;
  HangGuard &operator=(const HangGuard &) = delete;
  bool fired() const { return flag() != 0; }

 private:
  static volatile sig_atomic_t &flag() {
    static volatile sig_atomic_t fired = 0;
    return fired;
  }
  struct sigaction previous {};
};

// For a writer that takes up a call again after the hang guard interrupted it (SQLite reads again
// after EINTR): runs `body` in a child process, ended by its alarm after `seconds`. What `body`
// returned, or "blocked" for a child that ran out of its time. The child touches no display.
inline std::string in_child_within(unsigned seconds, const std::function<std::string()> &body) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    signal(SIGALRM, SIG_DFL);
    alarm(seconds);
    const std::string result = body();
    _exit(write(ends[1], result.data(), result.size()) == ssize_t(result.size()) ? 0 : 1);
  }
  close(ends[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(n));
  close(ends[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "no child";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "blocked";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the child failed)";
  return result;
}

#endif
