#ifndef WRENCH_SIM_CHILD_H
#define WRENCH_SIM_CHILD_H

// Starts the wrench-sim program as a child process, for tests that want the simulator outside
// their own process (as the real wrench is).

#include <string>
#include <sys/types.h>
#include <vector>

namespace wsim {

class ChildSimulator {
public:
  // Starts program (empty: default_program()) with args and waits up to timeout_ms for the first
  // line, the slave's path. Throws std::runtime_error.
  explicit ChildSimulator(const std::vector<std::string> &args, std::string program = {},
                          unsigned timeout_ms = 5000);
  ~ChildSimulator(); // stop()
  ChildSimulator(const ChildSimulator &) = delete;
  ChildSimulator &operator=(const ChildSimulator &) = delete;

  // The environment variable WRENCH_SIM, else the wrench-sim of the build tree the running test
  // program belongs to; empty when neither is there.
  static std::string default_program();

  const std::string &path() const { return path_; }
  pid_t pid() const { return pid_; }
  // The next line on the program's standard output (the new path after a vanish); empty on time-out.
  std::string next_line(unsigned timeout_ms);
  // Pulls the cable (SIGUSR1): the wrench drops off and comes back after its --vanish-ms.
  void pull_cable();
  // Ends the program with SIGTERM (it writes its dumps) and returns its exit status, -1 when it
  // was killed by a signal. Safe to call more than once.
  int stop();

private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffered_;
  std::string path_;
  int status_ = -1;
};

} // namespace wsim

#endif
