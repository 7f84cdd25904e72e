/*
 * Writes one flushed line per event to a file or standard error, each stamped with the time since
 * construction. read_transcript parses such lines back into direction, bytes and remark.
 */
#include "wsim_transcript.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace wsim {

// All stamps count from start_. With an empty path file_ stays null and every line is discarded.
// Only a file opened here is closed by the destructor.
Transcript::Transcript(const std::string &path) : start_(std::chrono::steady_clock::now()) {
  if (path.empty())
    return;
  if (path == "-") {
    file_ = stderr;
    return;
  }
  file_ = std::fopen(path.c_str(), "w");
  if (!file_)
    throw std::runtime_error("transcript " + path + ": " + std::strerror(errno));
  own_ = true;
}

Transcript::~Transcript() {
  if (own_)
    std::fclose(file_);
}

void Transcript::line(const char *direction, const std::string &text) {
  line(direction, text, std::chrono::steady_clock::now());
}

// The mutex keeps lines from several threads whole. Example: 12345 ms since start prints as "
// 12.345".
void Transcript::line(const char *direction, const std::string &text, std::chrono::steady_clock::time_point at) {
  if (!file_)
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Whole numbers only: the decimal point must not follow the process's locale.
  long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - start_).count();
  std::fprintf(file_, "%6lld.%03lld %s %s\n", ms / 1000, ms % 1000, direction, text.c_str());
  std::fflush(file_);
}

void Transcript::host(const Bytes &b, const char *remark) {
  line("H>W", remark ? to_hex(b) + "  (" + remark + ")" : to_hex(b));
}

void Transcript::wrench(const Bytes &b, const char *remark) {
  line("W>H", remark ? to_hex(b) + "  (" + remark + ")" : to_hex(b));
}

void Transcript::host(const Bytes &b, std::chrono::steady_clock::time_point read) { line("H>W", to_hex(b), read); }

void Transcript::wrench(const Bytes &b, const char *remark, std::chrono::steady_clock::time_point sent) {
  line("W>H", remark ? to_hex(b) + "  (" + remark + ")" : to_hex(b), sent);
}

void Transcript::note(const std::string &text) { line("--", text); }

// %n records where the text begins; used stays 0 when the scan did not get that far. A remark is
// taken only when "  (" occurs and the line ends with ')'. Lines with another direction or with
// bytes that fail to parse are skipped.
std::vector<TranscriptEntry> read_transcript(const std::string &path) {
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("cannot read transcript " + path);
  std::vector<TranscriptEntry> out;
  std::string line;
  while (std::getline(in, line)) {
    long long s = 0, ms = 0;
    char dir[4] = {};
    int used = 0;
    if (std::sscanf(line.c_str(), " %lld.%3lld %3s %n", &s, &ms, dir, &used) < 3 || used == 0)
      continue;
    TranscriptEntry e;
    // The fraction is read as a count of milliseconds, so "1.005" gives 1005.
    e.ms = s * 1000 + ms;
    e.direction = dir;
    std::string rest = line.substr(size_t(used));
    if (e.direction == "--") {
      e.remark = rest;
    } else if (e.direction == "H>W" || e.direction == "W>H") {
      size_t paren = rest.find("  (");
      if (paren != std::string::npos && rest.back() == ')') {
        e.remark = rest.substr(paren + 3, rest.size() - paren - 4);
        rest.erase(paren);
      }
      try {
        e.bytes = from_hex(rest);
      } catch (const std::invalid_argument &) {
        continue;
      }
    } else {
      continue;
    }
    out.push_back(e);
  }
  return out;
}

} // namespace wsim
