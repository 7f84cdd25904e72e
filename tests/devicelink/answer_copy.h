#ifndef NORVANE_TESTS_DEVICELINK_ANSWER_COPY_H
#define NORVANE_TESTS_DEVICELINK_ANSWER_COPY_H

// An answer of the simulated wrench that comes twice, its copy at a chosen moment: in the same write,
// some milliseconds later (when the host may have sent its next request already), or only once the
// next request has come (just before that one's answer).

#include "tools/wrench-sim/wsim_knobs.h"

#include <string>

namespace answer_copy {

constexpr int same_write = -1, after_the_next_request = -2;

// Sets the copy of the answer to the requests `at` picks (a selector) `later_ms` after it.
inline void set(wsim::Knobs &k, const std::string &at, int later_ms) {
  const wsim::Selector s = wsim::Selector::parse(at);
  if (later_ms == after_the_next_request) {
    k.late_copy = s;
    return;
  }
  // Both copies in one go, cut between them.
  k.twice = s;
  if (later_ms >= 0) {
    k.split = s;
    k.split_pause_ms = unsigned(later_ms);
  }
}

inline std::string moment_name(int later_ms) {
  return later_ms == same_write               ? "in the same write"
         : later_ms == after_the_next_request ? "after the next request"
                                              : std::to_string(later_ms) + " ms later";
}

// The moments every table of copies goes through.
constexpr int moments[] = {same_write, 1, 3, 10, 30, after_the_next_request};

}  // namespace answer_copy

#endif
