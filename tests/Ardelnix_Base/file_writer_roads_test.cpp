// The roads by which the program opens a file for writing, found in the sources rather than listed
// by hand: in every part the program is built from (the application's line of cmake/layers.txt and
// every part it may use), each call that may open or create a file for writing is counted, and only
// the one opener (Misc/created_file.cpp: a FIFO, a device, a folder or a link to one is refused at
// once) and the serial line may make one. A new writer that opens its file itself fails here.
//
// SQLite opens the database files and the journals beside them itself: the one connection
// (dbconnect) hands it the system file layer that opens only regular files (regular_files_vfs.h),
// so every opening of SQLite but one with that layer counts as a road too. Statements that open
// another database file (ATTACH) go through the connection's layer.

#include "source_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using source_scan::call_arguments;

bool string_literal(const std::string &argument) {
  static const std::regex literal("^(\"([^\"\\\\]|\\\\.)*\" ?)+$");
  return std::regex_match(argument, literal);
}

// A mode of fopen(3) that writes, or one that cannot be read from the code.
bool writing_mode(const std::string &mode) {
  return !string_literal(mode) || mode.find_first_of("wa+") != std::string::npos;
}

// Flags of open(2) that write or create, or flags that cannot be read from the code.
bool writing_flags(const std::string &flags) {
  static const std::regex only_constants("^O_\\w+( ?\\| ?O_\\w+)*$");
  static const std::regex writing("\\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\\b");
  return !std::regex_match(flags, only_constants) || std::regex_search(flags, writing);
}

// Whether the name at `at` is declared or defined there rather than called: a type stands before it.
bool declared_at(const std::string &code, size_t at) {
  size_t i = at;
  while (i > 0 && (code[i - 1] == ' ' || code[i - 1] == '\t' || code[i - 1] == '\n')) --i;
  if (i == 0) return false;
  const char before = code[i - 1];
  const char earlier = i >= 2 ? code[i - 2] : ' ';
  if ((before == '>' && earlier != '-') || before == '*' || (before == '&' && earlier != '&')) return true;
  if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') return false;
  size_t start = i;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(code[start - 1])) || code[start - 1] == '_')) --start;
  static const std::set<std::string> leading_a_call = {"return", "else", "do", "throw", "case", "co_return"};
  return !leading_a_call.count(code.substr(start, i - start));
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Where a name is a road: called as a free function (after a "." or "->" the same name is a member,
// another function), called as a member, or wherever it stands.
enum class Stands { free_call, member_call, anywhere };

// A kind of road: its names (a trailing "*" lets the name go on), where they stand, and from the
// call's arguments whether it writes.
struct Road {
  const char *what;
  std::vector<std::string> names;
  Stands stands;
  bool (*writes)(const std::vector<std::string> &arguments);
};

bool always(const std::vector<std::string> &) { return true; }

const Road roads[] = {
    {"fopen", {"fopen", "fopen64", "freopen", "g_fopen", "g_freopen"}, Stands::free_call,
     [](const std::vector<std::string> &a) { return a.size() < 2 || writing_mode(a[1]); }},
    {"open", {"open", "open64", "g_open"}, Stands::free_call,
     [](const std::vector<std::string> &a) { return a.size() >= 2 && writing_flags(a[1]); }},
    {"openat", {"openat", "openat64"}, Stands::free_call,
     [](const std::vector<std::string> &a) { return a.size() >= 3 && writing_flags(a[2]); }},
    {"creat", {"creat", "creat64", "g_creat"}, Stands::free_call, always},
    {"a writing file stream",
     {"ofstream", "wofstream", "fstream", "wfstream", "basic_ofstream", "basic_fstream", "filebuf", "wfilebuf",
      "basic_filebuf"},
     Stands::anywhere, always},
    {"a glib or gio file output",
     {"g_file_set_contents*", "file_set_contents", "g_file_replace*", "g_file_create*", "g_file_append_to*",
      "g_file_open_readwrite*", "g_key_file_save_to_file", "g_io_channel_new_file", "gdk_pixbuf_save*", "Gio::File"},
     Stands::anywhere, always},
    {"a channel on a file", {"create_from_file"}, Stands::free_call,
     [](const std::vector<std::string> &a) { return a.size() < 2 || writing_mode(a[1]); }},
    {"a save to a file", {"save", "save_to_file"}, Stands::member_call, always},
    {"a gsf output on a file name", {"gsf_output_stdio_new", "gsf_output_stdio_new_full", "gsf_output_gio_new*"},
     Stands::free_call, always},
    {"an SQLite opening", {"sqlite3_open", "sqlite3_open16", "sqlite3_open_v2"}, Stands::free_call,
     [](const std::vector<std::string> &a) { return a.size() < 4 || a[3] != "regular_files_vfs()"; }},
};

// The code without comments and without the names of included headers, which are no calls.
std::string scanned_code(const std::string &source) {
  std::string code = source_scan::without_comments(source);
  static const std::regex include("^[ \\t]*#[ \\t]*include\\b");
  size_t line = 0;
  while (line < code.size()) {
    const size_t end = std::min(code.find('\n', line), code.size());
    if (code[line] == '#' || code[line] == ' ' || code[line] == '\t')
      if (std::regex_search(code.substr(line, end - line), include)) code.replace(line, end - line, end - line, ' ');
    line = end + 1;
  }
  return code;
}

// Where the name `name` stands at `at` in `code` as a road of `road`; the end of the name, or npos.
size_t road_at(const std::string &code, size_t at, std::string name, const Road &road) {
  const bool goes_on = name.back() == '*';
  if (goes_on) name.pop_back();
  if (at > 0 && word_char(code[at - 1])) return std::string::npos;
  size_t end = at + name.size();
  if (goes_on)
    while (end < code.size() && word_char(code[end])) ++end;
  if (end < code.size() && word_char(code[end])) return std::string::npos;
  if (road.stands == Stands::anywhere) return end;
  size_t before = at;
  while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
  const bool member = before > 0 && (code[before - 1] == '.' || (before > 1 && code.compare(before - 2, 2, "->") == 0));
  if (member != (road.stands == Stands::member_call)) return std::string::npos;
  if (!member && declared_at(code, at)) return std::string::npos;
  const size_t open = code.find_first_not_of(" \t\n", end);
  return open != std::string::npos && code[open] == '(' ? open : std::string::npos;
}

// Each call in `source` that may open a file for writing: "line: what: call".
std::vector<std::string> writing_roads(const std::string &source) {
  const std::string code = scanned_code(source);
  std::vector<std::string> found;
  for (const Road &road : roads)
    for (const std::string &name : road.names) {
      const std::string plain = name.back() == '*' ? name.substr(0, name.size() - 1) : name;
      for (size_t at = code.find(plain); at != std::string::npos; at = code.find(plain, at + 1)) {
        const size_t end = road_at(code, at, name, road);
        if (end == std::string::npos) continue;
        std::string shown = code.substr(at, end - at);
        if (road.stands != Stands::anywhere) {
          const std::vector<std::string> arguments = call_arguments(code, end);
          if (!road.writes(arguments)) continue;
          shown = code.substr(at, end - at) + "(";
          for (size_t i = 0; i < arguments.size(); ++i) shown += (i ? ", " : "") + arguments[i];
          shown += ")";
        }
        found.push_back(std::to_string(source_scan::line_of(code, at)) + ": " + road.what + ": " + shown);
      }
    }
  return found;
}

TEST(FileWriterRoads, ACallThatMayOpenAFileForWritingIsFound) {
  const struct {
    const char *source;
    size_t found;
  } cases[] = {
      {"dev->dump = getenv(\"LS_DUMP\") ? fopen(dump_file_name, \"wb\") : nullptr;", 1},
      {"FILE *f = std::fopen(path.c_str(), \"a\"); freopen(\"x\", \"r+\", stdout);", 2},
      {"return std::fopen(path.c_str(), mode.c_str());", 1},
      {"FILE *f = fopen(path.c_str(), \"r\"); g_fopen(p, \"rb\");", 0},
      {"const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK, 0666);", 1},
      {"int fd = open(path, O_RDWR);\nreturn open(path, flags);\nif (a && open(p, O_APPEND)) {}", 3},
      {"int fd = openat(dir, \"x\", O_CREAT | O_EXCL); openat(dir, \"y\", O_RDONLY);", 1},
      {"const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);", 0},
      {"bus.open(index, converter); tr.open(\"\"); port->open(path, O_RDWR);", 0},
      {"int open(unsigned index, std::unique_ptr<FtdiConverter> &converter) override {", 0},
      {"virtual std::unique_ptr<HidPort> open(const std::string &path) = 0;", 0},
      {"creat(\"x\", 0644);", 1},
      {"std::ofstream out(path); std::fstream both(path); std::wofstream wide(path);", 3},
      {"#include <fstream>\nstd::ifstream in(path, std::ios::binary);", 0},
      {"Glib::file_set_contents(path, text); g_file_replace(file, nullptr, FALSE, flags, c, e);", 2},
      {"g_key_file_save_to_file(keys, path, &error); Gio::File::create_for_path(p);", 2},
      {"auto c = Glib::IOChannel::create_from_file(path, \"w\"); Glib::IOChannel::create_from_file(p, \"r\");", 1},
      {"pixbuf->save(path, \"png\"); keys.save_to_file(path);", 2},
      {"GsfOutput *o = gsf_output_stdio_new(path, &error);", 1},
      {"GsfOutput *sink = gsf_output_stdio_new_FILE(path, file, TRUE);", 0},
      {"sqlite3_open(path, &db); sqlite3_open_v2(p, &db, flags, nullptr);", 2},
      {"int rc = sqlite3_open_v2(params.dbase.c_str(), &db_connection, flags,\n    regular_files_vfs());", 0},
      {"// fopen(name, \"w\")\n/* std::ofstream out(path); */", 0},
      {"FILE *f = fopen_utf8(name, \"w\"); std::FILE *s = open_regular_stream(path, error);", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(writing_roads(c.source).size(), c.found) << c.source;
}

// The places that open files for writing themselves, and how many roads each holds.
const std::map<std::string, size_t> openers = {
    // The one opener.
    {"Ardelnix_Base/src/Misc/created_file.cpp", 1},
    // The serial line: a terminal device by nature, opened without blocking and refused unless it is one.
    {"platform/serial_port.cpp", 1},
};

TEST(FileWriterRoads, EveryFileTheProgramWritesIsOpenedByTheOneOpener) {
  const char *source_dir = std::getenv("NORVANE_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr);
  const std::filesystem::path root(source_dir);
  const std::vector<std::string> folders = source_scan::program_folders(root);
  for (const char *part : {"app", "widgets", "rules", "datastore", "devicelink", "records", "platform",
                           "Ardelnix_Base/src"})
    EXPECT_NE(std::find(folders.begin(), folders.end(), part), folders.end()) << part << " is a part of the program";
  std::vector<std::string> outside;
  std::map<std::string, size_t> inside;
  size_t files = 0;
  for (const std::string &folder : folders)
    for (const std::string &relative : source_scan::source_files(root, folder)) {
      ++files;
      for (const std::string &road : writing_roads(source_scan::file_text(root / relative))) {
        if (openers.count(relative))
          ++inside[relative];
        else
          outside.push_back(relative + ":" + road);
      }
    }
  EXPECT_GT(files, 300u);
  EXPECT_EQ(outside, std::vector<std::string>{});
  for (const auto &[file, count] : openers) EXPECT_EQ(inside[file], count) << file;
}

}  // namespace
