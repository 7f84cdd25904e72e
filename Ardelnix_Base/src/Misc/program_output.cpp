/*
 * Carries the program's diagnostic text into the shared repeat log, each line under a kind.
 * program_line gathers one statement's text and tells it when destroyed. program_stream hands out
 * a lasting std::ostream for each stream and key, whose buffer tells each finished line.
 * program_labelled_lines splits a text and keys each line by its label. All three end in tell,
 * which notes the line on program_repeats().
 */
#include "Misc/program_output.h"

#include <algorithm>
#include <map>
#include <memory>
#include <streambuf>
#include <utility>

namespace {

void tell(repeat_stream stream, const std::string &key, const std::string &line) {
  // An empty key makes the line its own kind, so lines that differ only in a detail are counted
  // apart.
  repeat_note(program_repeats(), repeat_to(stream), key.empty() ? line : key, line);
}

// Gathers what is written to it into lines, each told through the program's log.
class line_buffer : public std::streambuf {
public:
  line_buffer(repeat_stream stream, std::string key) : stream(stream), key(std::move(key)) {}

protected:
  // With no put area set, every character reaches overflow or xsputn, so put sees each one.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) put(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char *s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) put(s[i]);
    return n;
  }

private:
  void put(char c) {
    line += c;
    if (c != '\n') return;
    tell(stream, key, line);
    line.clear();
  }
  repeat_stream stream;
  std::string key;
  std::string line;
};

struct line_stream {
  line_buffer buffer;
  std::ostream stream;
  // buffer is declared before stream, so it is built before the ostream is handed its address.
  line_stream(repeat_stream s, const std::string &key) : buffer(s, key), stream(&buffer) {}
};

}  // namespace

repeat_log *program_repeats() {
  // Never destroyed, as the budget it draws on: the flush at exit still finds it.
  static repeat_log *const log = new repeat_log;
  return log;
}

program_line::program_line(repeat_stream stream, std::string key) : stream(stream), key(std::move(key)) {}
program_line::program_line(repeat_stream stream) : stream(stream) {}
program_line::~program_line() {
  const std::string line = text.str();
  if (!line.empty()) tell(stream, key, line);
}

void program_labelled_lines(repeat_stream stream, const std::string &text) {
  for (std::size_t begin = 0; begin < text.size();) {
    // A last line without a feed gives npos, which clamps to size. For example, "a:1\nb" gives
    // "a:1" under "a:" and "b" under itself, and a trailing feed adds no empty line.
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string line = text.substr(begin, end - begin);
    const std::size_t colon = line.find(':');
    tell(stream, colon == std::string::npos ? line : line.substr(0, colon + 1), line);
    begin = end + 1;
  }
}

std::ostream &program_stream(repeat_stream stream, const std::string &key) {
  // One each, for the rest of the process: a trace keeps its stream.
  static auto *const streams = new std::map<std::pair<repeat_stream, std::string>, std::unique_ptr<line_stream>>;
  // operator[] inserts a null pointer for a new pair, and it is filled here once. The map is never
  // destroyed, so the returned reference stays valid.
  std::unique_ptr<line_stream> &made = (*streams)[{stream, key}];
  if (!made) made = std::make_unique<line_stream>(stream, key);
  return made->stream;
}
