// tools/bounded.sh, the bound every test program runs under: a hang leaves the backtrace of every
// thread of every process of the test in the log, and nothing of it keeps running.

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error
};

Outcome bounded(const std::string &seconds, const std::string &command) {
  const char *src = std::getenv("NORVANE_SOURCE_DIR");
  EXPECT_NE(src, nullptr) << "tests run with NORVANE_SOURCE_DIR set";
  TempDir dir;
  const std::string log = dir.file("log");
  const std::string line = std::string(src ? src : ".") + "/tools/bounded.sh " + seconds + " sh -c '" + command +
                           "' >" + log + " 2>&1";
  Outcome run;
  const int raw = std::system(line.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

// Whether a sleep of the token runs; the bracket keeps the pattern from matching the shell that
// asks.
bool still_running(const std::string &token) {
  return std::system(("pgrep -f -- '[s]leep.?" + token + "' >/dev/null").c_str()) == 0;
}

}  // namespace

TEST(BoundedRun, ACommandWithinItsBoundKeepsItsOutputAndExitStatus) {
  const struct {
    const char *command;
    int status;
  } cases[] = {{"echo said; exit 0", 0}, {"echo said; exit 3", 3}};
  for (const auto &c : cases) {
    const Outcome run = bounded("60", c.command);
    EXPECT_EQ(run.status, c.status) << c.command;
    EXPECT_EQ(run.output, "said\n") << c.command;
  }
}

TEST(BoundedRun, AHangLeavesTheBacktracesOfEveryThreadAndProcessAndNothingRunning) {
  // A program hung with a second thread, and a process that left its parent (as a display or a
  // simulator started in the background may).
  const std::string token = std::to_string(900000 + getpid() % 99999);
  const std::string hang = "(sleep " + token + " &); exec python3 -c \"import threading, time; "
                           "threading.Thread(target=time.sleep, args=(" + token + ",)).start(); time.sleep(" +
                           token + ")\"";
  const Outcome run = bounded("2", hang);
  EXPECT_EQ(run.status, 124);
  EXPECT_NE(run.output.find("overran its 2 s"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("process "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("python3 -c"), std::string::npos) << "the hung program is named\n" << run.output;
  EXPECT_NE(run.output.find("sleep " + token + " "), std::string::npos) << "the process that left\n" << run.output;
  EXPECT_NE(run.output.find("Thread 2"), std::string::npos) << "every thread's backtrace\n" << run.output;
  EXPECT_FALSE(still_running(token)) << "a process of the hung command outlived it";
}
