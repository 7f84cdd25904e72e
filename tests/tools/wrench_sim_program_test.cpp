// The wrench-sim program as a child process, as the conversation tests start it.

#include "temp_dir.h"
#include "tools/wrench-sim/wsim_child.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_frame.h"
#include "read_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using wsim::Bytes;
using wsim::from_hex;
using wsim::to_hex;

namespace {

// A missing variable records a failure but returns "." so the test goes on and fails later on the
// missing example file, not on a null pointer.
std::string source_dir() {
  const char *src = std::getenv("NORVANE_SOURCE_DIR");
  EXPECT_NE(src, nullptr) << "tests run with NORVANE_SOURCE_DIR set";
  return src ? src : ".";
}

// One request, the raw answer bytes (until 100 ms of quiet).
std::string ask(const std::string &path, const std::string &request_hex) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return "cannot open " + path;
  termios t;
  tcgetattr(fd, &t);
  // Raw mode turns off echo and line editing, so request and answer bytes cross the
  // pseudo-terminal unchanged and nothing is echoed back into the answer.
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  Bytes req = from_hex(request_hex);
  Bytes got;
  if (::write(fd, req.data(), req.size()) == ssize_t(req.size())) {
    pollfd p{fd, POLLIN, 0};
    uint8_t buf[256];
    ssize_t n;
    // Collection ends at the first 100 ms with no readable data, or when read returns zero or an
    // error; a short write skips reading and yields an empty answer.
    while (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN) && (n = ::read(fd, buf, sizeof buf)) > 0)
      got.insert(got.end(), buf, buf + n);
  }
  ::close(fd);
  return to_hex(got);
}

// "<seconds>.<milliseconds> <direction> <text>" with direction H>W, W>H or --.
bool transcript_line(const std::string &l) {
  // Example: "  12.345 H>W AB" gives i = 2 and dot = 4, three digits follow, a space sits at dot +
  // 4, and rest "H>W AB" matches with text after it; "12.345 -- " fails because nothing follows
  // the direction.
  size_t i = l.find_first_not_of(' ');
  size_t dot = l.find('.', i);
  if (i == std::string::npos || dot == std::string::npos || dot == i ||
      l.find_first_not_of("0123456789", i) != dot || l.size() < dot + 5 ||
      l.substr(dot + 1, 3).find_first_not_of("0123456789") != std::string::npos || l[dot + 4] != ' ')
    return false;
  std::string rest = l.substr(dot + 5);
  for (const char *dir : {"H>W ", "W>H ", "-- "})
    if (rest.rfind(dir, 0) == 0)
      return rest.size() > std::string(dir).size();
  return false;
}

// Runs the program through the shell, returns its exit status and output.
int run(const std::string &args, std::string &output) {
  // Only the program path is quoted here; callers quote their own file paths inside args, and
  // stderr is merged into the captured output.
  std::string cmd = "'" + wsim::ChildSimulator::default_program() + "' " + args + " 2>&1";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p)
    return -1;
  char buf[4096];
  size_t n;
  output.clear();
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    output.append(buf, n);
  int st = pclose(p);
  // A program ended by a signal reports -1, the same as a failed popen.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_FALSE(wsim::ChildSimulator::default_program().empty()); }
  TempDir directory_;
  // Initialized from directory_, so it depends on directory_ being declared first.
  const std::string dir = directory_.path;
};

} // namespace

TEST_F(ProgramTest, PlaysTheExampleWrenchAndDumpsWhatWasWrittenAtTheEnd) {
  std::string link = dir + "/q87", dump = dir + "/state.wsim", transcript = dir + "/transcript";
  wsim::ChildSimulator sim({source_dir() + "/tools/wrench-sim/examples/kestro_q87.wsim", "--link", link,
                            "--dump", dump, "--transcript", transcript, "--reboot", "stay"});
  EXPECT_EQ(sim.path().rfind("/dev/pts/", 0), 0u) << sim.path();
  char target[256] = {};
  // readlink writes no terminator; the zeroed buffer and the size minus one keep target
  // terminated.
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(sim.path(), target);

  // Each request reopens the link and is compared with its whole answer as hex text.
  EXPECT_EQ(ask(link, "AB 06 BF 00 00 00 00 01 71"),
            "AE 16 BF 01 15 05 00 00 01 00 03 01 02 00 15 CD 5B 07 05 00 00 00 00 00 EE");
  EXPECT_EQ(ask(link, "AB 05 0F 15 CD 5B 07 03"), "AE 01 0F BE");
  EXPECT_EQ(ask(link, "AB 0B 14 15 CD 5B 07 00 00 85 04 01 00 98"), "AE 02 14 00 C4");
  EXPECT_EQ(ask(link, "AB 05 16 15 CD 5B 07 0A"), "AE 01 16 C5");
  // The dump and transcript are checked only after stop, once the program has exited.
  EXPECT_EQ(sim.stop(), 0);

  // The dumped image holds the four bytes that the third request carried.
  EXPECT_EQ(to_hex(wsim::load_description(dump).image), "85 04 01 00");
  std::string t = read_file(transcript);
  std::istringstream lines(t);
  std::string l;
  int count = 0;
  while (std::getline(lines, l)) {
    EXPECT_TRUE(transcript_line(l)) << l;
    ++count;
  }
  EXPECT_GE(count, 9);
  EXPECT_NE(t.find("H>W AB 05 16 15 CD 5B 07 0A\n"), std::string::npos);
  EXPECT_NE(t.find("W>H AE 01 16 C5\n"), std::string::npos);
  // After exit the link no longer exists.
  EXPECT_EQ(access(link.c_str(), F_OK), -1) << "the link goes with the program";
}

TEST_F(ProgramTest, PulledCableBringsTheWrenchBackWithItsNewPathAnnounced) {
  wsim::ChildSimulator sim({"--vanish-ms", "200", "--link", dir + "/q87"});
  sim.pull_cable(); // at once: a pull that comes while the simulator is starting is not lost
  // After the 200 ms vanish, the program prints the new pseudo-terminal path as a line, read here
  // within 3000 ms.
  std::string again = sim.next_line(3000);
  EXPECT_EQ(again.rfind("/dev/pts/", 0), 0u) << again;
  // Only the first three answer bytes, eight hex characters, are compared.
  EXPECT_EQ(ask(dir + "/q87", "AB 06 BF 00 00 00 00 01 71").substr(0, 8), "AE 16 BF");
  EXPECT_EQ(sim.stop(), 0);
}

TEST_F(ProgramTest, HelpAndMistakes) {
  std::string out;
  EXPECT_EQ(run("--help", out), 0);
  EXPECT_EQ(out.rfind("Usage: wrench-sim", 0), 0u) << out;
  // Exit status 2 comes from a bad option, 1 from a bad description file or a refused link.
  EXPECT_EQ(run("--read-size 63", out), 2);
  EXPECT_NE(out.find("wrench-sim: --read-size: 71, 62 or one"), std::string::npos) << out;
  std::ofstream(dir + "/bad.wsim") << "[device]\ntype = 21\nrange = lots\n";
  EXPECT_EQ(run("'" + dir + "/bad.wsim'", out), 1);
  EXPECT_NE(out.find("bad.wsim: line 3: \"lots\" is not a number"), std::string::npos) << out;
  std::ofstream(dir + "/file") << "x";
  EXPECT_EQ(run("--link '" + dir + "/file'", out), 1) << "a file that is not a link is left alone";
  EXPECT_EQ(read_file(dir + "/file"), "x");
}
