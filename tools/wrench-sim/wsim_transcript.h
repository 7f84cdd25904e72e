#ifndef WRENCH_SIM_TRANSCRIPT_H
#define WRENCH_SIM_TRANSCRIPT_H

// Every telegram both ways, one line each:
//   <seconds since start> <direction> <hex bytes>
// direction "H>W" host to wrench, "W>H" wrench to host; "--" lines are notes of the simulator.
// Lines are flushed at once so that a test can read the file while the simulator runs.

#include "wsim_bytes.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace wsim {

// One line of a transcript read back.
struct TranscriptEntry {
  long long ms = 0;      // since the simulator started
  std::string direction; // "H>W", "W>H" or "--"
  Bytes bytes;           // the telegram (empty for notes)
  std::string remark;    // the text in parentheses behind the bytes, or the note
};

// Reads a transcript file; lines that do not fit the format are skipped. Throws std::runtime_error
// when the file cannot be read.
std::vector<TranscriptEntry> read_transcript(const std::string &path);

class Transcript {
public:
  // An empty path writes nothing; "-" writes to standard error. Throws std::runtime_error.
  explicit Transcript(const std::string &path = {});
  ~Transcript();
  Transcript(const Transcript &) = delete;
  Transcript &operator=(const Transcript &) = delete;

  void host(const Bytes &b, const char *remark = nullptr);
  void wrench(const Bytes &b, const char *remark = nullptr);
  // Telegrams stamped with the moment they crossed (a host's read, a wrench's write begun) rather
  // than with the later moment the line is written.
  void host(const Bytes &b, std::chrono::steady_clock::time_point read);
  void wrench(const Bytes &b, const char *remark, std::chrono::steady_clock::time_point sent);
  void note(const std::string &text);

private:
  void line(const char *direction, const std::string &text);
  void line(const char *direction, const std::string &text, std::chrono::steady_clock::time_point at);

  FILE *file_ = nullptr;
  bool own_ = false;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
};

} // namespace wsim

#endif
