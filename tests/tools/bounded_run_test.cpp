// tools/bounded.sh, the bound every test program runs under: a hang leaves the backtrace of every
// thread of every process of the test in the log, and nothing of it keeps running.

#include "tool_run.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// Bounded from outside as well, so that a bound that waits for ever fails the case instead of hanging it.
ToolRun bounded(const std::string &seconds, const std::string &command) {
  return run_tool("timeout -s KILL 120", "bounded.sh", seconds + " sh -c '" + command + "'");
}

}  // namespace

TEST(BoundedRun, ACommandWithinItsBoundKeepsItsOutputAndExitStatus) {
  const struct {
    const char *command;
    int status;
  } cases[] = {{"echo said; exit 0", 0}, {"echo said; exit 3", 3}};
  for (const auto &c : cases) {
    const ToolRun run = bounded("60", c.command);
    EXPECT_EQ(run.status, c.status) << c.command;
    EXPECT_EQ(run.output, "said\n") << c.command;
  }
}

TEST(BoundedRun, WhatTheCommandLeftRunningEndsWithItAndTheVerdictIsTheCommands) {
  // A helper the command started in the background and never ended (a session bus, a display), one of
  // them deaf to TERM: they would hold the test's output open, and CTest would wait for them.
  const std::string token = std::to_string(700000 + getpid() % 99999);
  const std::string deaf = std::to_string(600000 + getpid() % 99999);
  const ToolRun run = bounded("60", "sleep " + token + " & (trap \"\" TERM; exec sleep " + deaf + ") & echo said; exit 3");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.output, "said\n");
  EXPECT_FALSE(sleep_running(token)) << "a helper outlived its command";
  EXPECT_FALSE(sleep_running(deaf)) << "a helper deaf to TERM outlived its command";
}

TEST(BoundedRun, AHangLeavesTheBacktracesOfEveryThreadAndProcessAndNothingRunning) {
  // A program hung with a second thread, and a process that left its parent (as a display or a
  // simulator started in the background may).
  const std::string token = std::to_string(900000 + getpid() % 99999);
  // The project's interpreter, not a wrapper found on the path: a shim that starts slowly on a busy
  // machine left the bound nothing but itself to show.
  const std::string hang = "(sleep " + token + " &); exec " NORVANE_PYTHON " -c \"import threading, time; "
                           "threading.Thread(target=time.sleep, args=(" + token + ",)).start(); time.sleep(" +
                           token + ")\"";
  const ToolRun run = bounded("5", hang);
  EXPECT_EQ(run.status, 124);
  EXPECT_NE(run.output.find("overran its 5 s"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("process "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("python3 -c"), std::string::npos) << "the hung program is named\n" << run.output;
  EXPECT_NE(run.output.find("sleep " + token + " "), std::string::npos) << "the process that left\n" << run.output;
  EXPECT_NE(run.output.find("Thread 2"), std::string::npos) << "every thread's backtrace\n" << run.output;
  EXPECT_FALSE(sleep_running(token)) << "a process of the hung command outlived it";
}
