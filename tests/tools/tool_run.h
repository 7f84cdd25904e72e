#ifndef NORVANE_TESTS_TOOLS_TOOL_RUN_H
#define NORVANE_TESTS_TOOLS_TOOL_RUN_H

// A script of tools/ run as CTest runs it: its exit status and everything it wrote.

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and error
};

// Runs tools/<script> with the arguments (a shell word list), in front of it the words of `before`
// (an env(1) or timeout(1) line).
inline ToolRun run_tool(const std::string &before, const std::string &script, const std::string &arguments) {
  const char *src = std::getenv("NORVANE_SOURCE_DIR");
  EXPECT_NE(src, nullptr) << "tests run with NORVANE_SOURCE_DIR set";
  TempDir dir;
  const std::string log = dir.file("log");
  const std::string line =
      before + " " + std::string(src ? src : ".") + "/tools/" + script + " " + arguments + " >" + log + " 2>&1";
  ToolRun run;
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
inline bool sleep_running(const std::string &token) {
  return std::system(("pgrep -f -- '[s]leep.?" + token + "' >/dev/null").c_str()) == 0;
}

#endif
