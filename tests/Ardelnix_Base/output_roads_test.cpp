// The roads by which the program writes to standard output and standard error, found in the
// sources rather than listed by hand: in every part the program is built from (the application's
// line of cmake/layers.txt and every part it may use), no file but the limiter (Misc/repeat_log.cpp)
// names either stream, its descriptor or its path, or calls what writes to one, and none makes a
// budget of its own beside the program's. So every line of the windows, the stores, the rules, the
// widgets, the framework, the transports, the link and the conversation is told through a log of
// repeated lines on the program's one budget. A new std::cout << at a reconnect or a telegram fails
// here.
#include "source_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// What writes to a standard stream; `in_literals`: found in the text of literals too (a path);
// `free_call`: a name that is a road only where the C library's function is called (not a member,
// a name of a class's, a declaration or a constructor of the same name).
// `needles`: words of which one stands in every match, so that the pattern need not run over the
// files that hold none.
struct Road {
  const char *what;
  const char *pattern;
  bool in_literals;
  bool free_call;
  std::vector<std::string> needles;
};
const Road roads[] = {
    {"a standard stream", R"(\b(stdout|stderr)\b)", false, false, {"stdout", "stderr"}},
    {"a standard stream's descriptor", R"(\b(STDOUT_FILENO|STDERR_FILENO)\b)", false, false, {"_FILENO"}},
    {"a standard iostream", R"(\b(w?cout|w?cerr|w?clog)\b)", false, false, {"cout", "cerr", "clog"}},
    {"a call that writes to a standard stream",
     R"(\b(printf|vprintf|puts|putchar|putchar_unlocked|perror|psignal|psiginfo|dprintf|vdprintf|warnx?|vwarnx?|)"
     R"(errx?|verrx?|error|error_at_line|syslog|vsyslog)\s*\()",
     false, true, {"print", "puts", "putchar", "perror", "psig", "warn", "err", "syslog"}},
    {"a toolkit's print",
     R"(\bg_(print|printerr|message|warning|warning_once|critical|error|debug|info|log|logv|log_structured\w*)\s*\()",
     false, false, {"g_"}},
    {"a write to descriptor 1 or 2", R"(\b(write|writev|send|fdopen|dup|dup2|dup3)\s*\(\s*[12]\s*[,)])", false, false,
     {"write", "send", "fdopen", "dup"}},
    {"a standard stream by its path", R"(/dev/(stdout|stderr|fd/)|/dev/tty(?!\w)|/proc/self/fd)", true, false,
     {"/dev/", "/proc/self/fd"}},
    {"a budget other than the program's", R"(\brepeat_budget\b)", false, false, {"repeat_budget"}},
};

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The word that ends at `end` in `code` (empty when none does).
std::string word_before(const std::string &code, size_t end) {
  size_t start = end;
  while (start > 0 && word_char(code[start - 1])) --start;
  return code.substr(start, end - start);
}

// Whether the name at `at` is called as the C library's function: unqualified or qualified by std
// or the global scope, not after "." or "->", and not after a type or a keyword that makes it a
// declaration or a constructor ("void warn(", "throw error(").
bool free_call_at(const std::string &code, size_t at) {
  size_t i = at;
  while (i > 0 && std::isspace(static_cast<unsigned char>(code[i - 1]))) --i;
  if (i == 0) return true;
  if (code[i - 1] == '.' || (code[i - 1] == '>' && i > 1 && code[i - 2] == '-')) return false;
  if (i > 1 && code.compare(i - 2, 2, "::") == 0) {
    size_t j = i - 2;
    while (j > 0 && std::isspace(static_cast<unsigned char>(code[j - 1]))) --j;
    const std::string scope = word_before(code, j);
    return scope.empty() || scope == "std";
  }
  const std::string before = word_before(code, i);
  return before.empty() || before == "return" || before == "else" || before == "do" || before == "case";
}

// Each road in `source`: "line: what: the text found".
std::vector<std::string> output_roads(const std::string &source) {
  const std::string code = source_scan::without_comments(source);
  const std::string bare = source_scan::without_literals(code);
  std::vector<std::string> found;
  for (const Road &road : roads) {
    const std::string &text = road.in_literals ? code : bare;
    if (std::none_of(road.needles.begin(), road.needles.end(),
                     [&](const std::string &needle) { return text.find(needle) != std::string::npos; }))
      continue;
    static std::map<const Road *, std::regex> patterns;
    const std::regex &pattern = patterns.try_emplace(&road, road.pattern).first->second;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern); m != std::sregex_iterator(); ++m) {
      if (road.free_call && !free_call_at(text, size_t(m->position()))) continue;
      found.push_back(std::to_string(source_scan::line_of(text, size_t(m->position()))) + ": " + road.what + ": " +
                      m->str());
    }
  }
  return found;
}

TEST(OutputRoads, AWriteToAStandardStreamIsFound) {
  const struct {
    const char *source;
    size_t found;
  } cases[] = {
      {"fprintf(stderr, \"\\tstate reached %d:%d\\n\", state, sub_state);", 1},
      {"fputs(text.c_str(), stdout);\nfflush(stdout);", 2},
      {"printf(\"open %s=%d\\n\", path.c_str(), fd);", 1},
      {"std::printf(\"Global_Settings langage :%s\\n\", choice.language.c_str());", 1},
      {"std::cerr << line;", 1},
      {"std::cout << \"main load counter:\" << total << \"\\n\" << std::flush;", 1},
      {"copy_to_library(machine, index, std::cerr);", 1},
      {"XlsLineSink sink(sheet, std::cout);", 1},
      {"::puts(line);", 1},
      {"perror(\"open\");", 1},
      {"FILE *stream = output ? stdout : stderr;", 2},
      {"::write(2, text, n);", 1},
      {"FILE *f = fdopen(STDERR_FILENO, \"w\");", 1},
      {"FILE *f = fopen(\"/dev/stderr\", \"w\");", 1},
      {"int fd = open(\"/dev/tty\", O_WRONLY);", 1},
      {"g_printerr(\"%s\", line); g_warning(\"x\"); g_log_structured(\"Gtk\", level, \"x\");", 3},
      {"static repeat_budget own; repeat_log quiet(own);", 1},
      // A file of the program's own, text that only names a stream, a member of that name, the
      // program's log: no road.
      {"fprintf(log, \"%3d SENDING FONT DATAGRAM\\n\", count);", 0},
      {"fwrite(header, 1, sizeof header, file);", 0},
      {"snprintf(line, sizeof line, \"CS fail %x\\n\", received);", 0},
      {"lsm_repeated_message(ctx, \"no stdout, no printf(\\\"x\\\")\\n\");", 0},
      {"// fprintf(stderr, \"x\");\n/* printf(\"y\"); */", 0},
      {"result.error = errno; port->puts(x); dev.printf(y);", 0},
      {"SQLerror_sqlite::warn(\"Global_Settings_db:44\", 0); static void warn(const std::string &c);", 0},
      {"if (!is_valid(value_)) throw error();", 0},
      {"if (failed) ::warn(\"x\"); else error(1, errno, \"y\"); return std::puts(z);", 3},
      {"transport_repeated(repeat_stream::error, \"ls_read error\\n\");", 0},
      {"program_line(repeat_stream::output, \"JS id\") << \"JS id \" << step;", 0},
      {"copy_to_library(machine, index, program_stream(repeat_stream::error));", 0},
      {"repeat_settle_all(ctx->repeats->budget); g_log_set_default_handler(route, nullptr);", 0},
      {"serial_port_write(dev->fd, bytes, count, write_timeout_ms);", 0},
      {"return \"/dev/ttyS\" + std::to_string(n);", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(output_roads(c.source).size(), c.found) << c.source;
}

TEST(OutputRoads, OnlyTheLimiterWritesToTheStandardStreams) {
  const char *source_dir = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr);
  const std::vector<std::string> folders = source_scan::program_folders(source_dir);
  for (const char *part : {"app", "widgets", "rules", "datastore", "devicelink", "records", "platform",
                           "Ardelnix_Base/src"})
    EXPECT_NE(std::find(folders.begin(), folders.end(), part), folders.end()) << part << " is a part of the program";
  const std::vector<source_scan::SourceFile> files = source_scan::program_sources();
  EXPECT_GT(files.size(), 300u);
  std::vector<std::string> unlimited;
  bool limiter_writes = false;
  for (const source_scan::SourceFile &file : files) {
    const std::vector<std::string> found = output_roads(file.text);
    // The one writer, reached from the logs' telling alone, and the budget's own declaration.
    if (file.relative == "Ardelnix_Base/src/Misc/repeat_log.cpp" ||
        file.relative == "Ardelnix_Base/src/Misc/repeat_log.h") {
      limiter_writes = limiter_writes || std::any_of(found.begin(), found.end(), [](const std::string &road) {
                         return road.find("a standard stream") != std::string::npos;
                       });
      continue;
    }
    for (const std::string &road : found) unlimited.push_back(file.relative + ":" + road);
  }
  EXPECT_TRUE(limiter_writes) << "the scan sees the limiter's own writes";
  EXPECT_EQ(unlimited, std::vector<std::string>{});
}

}  // namespace
