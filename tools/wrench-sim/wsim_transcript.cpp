#include "wsim_transcript.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace wsim {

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
  if (!file_)
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Whole numbers only: the decimal point must not follow the process's locale.
  long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
                     .count();
  std::fprintf(file_, "%6lld.%03lld %s %s\n", ms / 1000, ms % 1000, direction, text.c_str());
  std::fflush(file_);
}

void Transcript::host(const Bytes &b, const char *remark) {
  line("H>W", remark ? to_hex(b) + "  (" + remark + ")" : to_hex(b));
}

void Transcript::wrench(const Bytes &b, const char *remark) {
  line("W>H", remark ? to_hex(b) + "  (" + remark + ")" : to_hex(b));
}

void Transcript::note(const std::string &text) { line("--", text); }

} // namespace wsim
