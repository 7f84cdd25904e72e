// tools/with_display.sh, the display of every gui test: the command's exit status is the verdict, and
// the display ends with the command, also a display server that ignores its TERM (Xvfb, caught in its
// poll, has done so and held a passed test until its bound killed it).

#include "temp_dir.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <unistd.h>

TEST(WithDisplay, TheCommandsStatusIsTheVerdictAndTheDisplayEndsEvenWhenItIgnoresTerm) {
  // A stand-in Xvfb on PATH: it writes its display number to the descriptor -displayfd names (3, as the
  // wrapper asks) and then idles as a sleep whose argument marks it.
  const struct {
    const char *server;   // what the stand-in does before it idles
    const char *command;  // the command on the display
    int status;
    const char *said;
  } cases[] = {
      {"echo 42 >&3", "echo on $DISPLAY; exit 3", 3, "on :42\n"},
      {"trap \"\" TERM; echo 42 >&3", "echo on $DISPLAY; exit 0", 0, "on :42\n"},
      {"trap \"\" TERM; echo 42 >&3", "echo on $DISPLAY; exit 3", 3, "on :42\n"},
      // A server that never tells its number: the command does not run.
      {"trap \"\" TERM", "echo ran", 1, "with_display: Xvfb did not start\n"},
  };
  int n = 0;
  for (const auto &c : cases) {
    const std::string token = std::to_string(800000 + getpid() % 99999 * 10 + n++);
    TempDir bin;
    {
      std::ofstream server(bin.file("Xvfb"));
      server << "#!/bin/sh\n" << c.server << "\nexec 3>&-\nexec sleep " << token << "\n";
    }
    chmod(bin.file("Xvfb").c_str(), 0755);
    // Bounded from outside, so that a wrapper waiting for ever fails the case instead of hanging it.
    const ToolRun run = run_tool("timeout -s KILL 60 env PATH=" + bin.path + ":\"$PATH\"", "with_display.sh",
                                 std::string("sh -c '") + c.command + "'");
    EXPECT_EQ(run.status, c.status) << c.server << " / " << c.command << "\n" << run.output;
    EXPECT_EQ(run.output, c.said) << c.server << " / " << c.command;
    EXPECT_FALSE(sleep_running(token)) << c.server << ": the display outlived the wrapper";
  }
}
