// The roads by which the device link writes to standard output and standard error, found in the
// sources rather than listed by hand: no file of devicelink/ or platform/ but the limiter
// (devicelink/repeat_log.cpp) names either stream, its descriptor or its path, or calls what writes
// to one, so that every line of the transports, the framing, the link, the conversation and the
// language upload is told through a log of repeated lines. And the program's every link has its log:
// its context is made by StateMachine alone, which gives it one. A new fprintf(stderr, ...) at a
// telegram fails here.
#include "devicelink/StateMachine.h"
#include "devicelink/link_fixture.h"
#include "source_scan.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// What writes to a standard stream; `in_literals`: found in the text of literals too (a path).
struct Road {
  const char *what;
  const char *pattern;
  bool in_literals;
};
const Road roads[] = {
    {"a standard stream", R"(\b(stdout|stderr)\b)", false},
    {"a standard stream's descriptor", R"(\b(STDOUT_FILENO|STDERR_FILENO)\b)", false},
    {"a standard iostream", R"(\b(w?cout|w?cerr|w?clog)\b)", false},
    {"a call that writes to a standard stream",
     R"((^|[^.>\w])(printf|vprintf|puts|putchar|putchar_unlocked|perror|psignal|psiginfo|dprintf|vdprintf|warnx?|)"
     R"(vwarnx?|errx?|verrx?|error|error_at_line|syslog|vsyslog)\s*\()",
     false},
    {"a toolkit's print", R"(\bg_(print|printerr|message|warning|critical|error|debug|info|log)\s*\()", false},
    {"a write to descriptor 1 or 2", R"(\b(write|writev|send|fdopen|dup|dup2|dup3)\s*\(\s*[12]\s*[,)])", false},
    {"a standard stream by its path", R"(/dev/(stdout|stderr|fd/)|/dev/tty(?!\w)|/proc/self/fd)", true},
};

// Each road in `source`: "line: what: the text found".
std::vector<std::string> output_roads(const std::string &source) {
  const std::string code = source_scan::without_comments(source);
  const std::string bare = source_scan::without_literals(code);
  std::vector<std::string> found;
  for (const Road &road : roads) {
    const std::string &text = road.in_literals ? code : bare;
    const std::regex pattern(road.pattern);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern); m != std::sregex_iterator(); ++m)
      found.push_back(std::to_string(source_scan::line_of(text, size_t(m->position()))) + ": " + road.what + ": " +
                      m->str());
  }
  return found;
}

TEST(LinkOutputRoads, AWriteToAStandardStreamIsFound) {
  const struct {
    const char *source;
    size_t found;
  } cases[] = {
      {"fprintf(stderr, \"\\tstate reached %d:%d\\n\", state, sub_state);", 1},
      {"fputs(text.c_str(), stdout);\nfflush(stdout);", 2},
      {"printf(\"open %s=%d\\n\", path.c_str(), fd);", 1},
      {"std::cerr << line;", 1},
      {"::puts(line);", 1},
      {"perror(\"open\");", 1},
      {"FILE *stream = output ? stdout : stderr;", 2},
      {"::write(2, text, n);", 1},
      {"FILE *f = fdopen(STDERR_FILENO, \"w\");", 1},
      {"FILE *f = fopen(\"/dev/stderr\", \"w\");", 1},
      {"int fd = open(\"/dev/tty\", O_WRONLY);", 1},
      {"g_printerr(\"%s\", line);", 1},
      // A file of the program's own, text that only names a stream, a member of that name: no road.
      {"fprintf(log, \"%3d SENDING FONT DATAGRAM\\n\", count);", 0},
      {"fwrite(header, 1, sizeof header, file);", 0},
      {"snprintf(line, sizeof line, \"CS fail %x\\n\", received);", 0},
      {"lsm_repeated_message(ctx, \"no stdout, no printf(\\\"x\\\")\\n\");", 0},
      {"// fprintf(stderr, \"x\");\n/* printf(\"y\"); */", 0},
      {"result.error = errno; port->puts(x); dev.printf(y);", 0},
      {"transport_repeated(repeat_stream::error, \"ls_read error\\n\");", 0},
      {"serial_port_write(dev->fd, bytes, count, write_timeout_ms);", 0},
      {"return \"/dev/ttyS\" + std::to_string(n);", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(output_roads(c.source).size(), c.found) << c.source;
}

TEST(LinkOutputRoads, OnlyTheLimiterWritesToTheStandardStreams) {
  const std::vector<source_scan::SourceFile> files = source_scan::source_files({"devicelink", "platform"});
  ASSERT_GT(files.size(), 40u) << "NORVANE_SOURCE_DIR names the source tree";
  std::vector<std::string> unlimited;
  bool limiter_writes = false;
  for (const source_scan::SourceFile &file : files) {
    const std::vector<std::string> found = output_roads(file.text);
    // The one writer, reached from the log's telling alone.
    if (file.relative == "devicelink/repeat_log.cpp") {
      limiter_writes = !found.empty();
      continue;
    }
    for (const std::string &road : found) unlimited.push_back(file.relative + ":" + road);
  }
  EXPECT_TRUE(limiter_writes) << "the scan sees the limiter's own writes";
  EXPECT_EQ(unlimited, std::vector<std::string>{});
}

// A context without a log tells each line as it comes (the bare link of the link's own tests): in
// the program, only StateMachine makes one, and it gives it its log.
TEST(LinkOutputRoads, EveryLinkOfTheProgramHasItsLog) {
  const std::regex made(R"(\blsm_init\s*\()");
  const std::regex declared(R"(\bvoid\s+lsm_init\s*\()");
  std::vector<std::string> makers;
  for (const source_scan::SourceFile &file : source_scan::source_files(
           {"Ardelnix_Base", "platform", "records", "devicelink", "datastore", "rules", "widgets", "app"})) {
    const std::string code = source_scan::without_literals(source_scan::without_comments(file.text));
    const auto calls = std::distance(std::sregex_iterator(code.begin(), code.end(), made), std::sregex_iterator()) -
                       std::distance(std::sregex_iterator(code.begin(), code.end(), declared), std::sregex_iterator());
    if (calls > 0) makers.push_back(file.relative);
  }
  EXPECT_EQ(makers, std::vector<std::string>{"devicelink/StateMachine.cpp"});

  name_no_ports();
  testing::internal::CaptureStdout();
  StateMachine machine(0xE848, 0xE849);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(machine.ctx.repeats, &machine.repeats);
  tgm_link_delete(machine.link);  // the program keeps its link; a test does not
}

}  // namespace
