#ifndef NORVANE_TESTS_HANG_GUARD_H
#define NORVANE_TESTS_HANG_GUARD_H

// For the tests of a writer that must never block the window.

#include <csignal>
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

#endif
