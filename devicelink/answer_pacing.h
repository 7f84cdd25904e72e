#ifndef NORVANE_DEVICELINK_ANSWER_PACING_H
#define NORVANE_DEVICELINK_ANSWER_PACING_H

// How long the conversation waits for an answer before it repeats a request, and how many answers
// a request may still bring once it is answered. The wrench's answers carry no address: an answer
// to a repeat that were taken for the answer to the next request would put one block of memory
// in the place of another. So every send is counted, and a request sent n times is followed,
// once answered, by a wait for the n - 1 answers still due.
//
// The wait grows with the answers' delay: twice the last delay, at most max_grace_ms, so that a
// wrench slower than the usual wait is read without repeats; quick answers bring it back down a
// quarter of the way each time. The delay is counted by the caller in read time-outs, so that
// time in which the program did not wait for the wrench at all (an idle handler held back, a box
// open) is not taken for the wrench's slowness.

#include <cstddef>
#include <cstdint>
#include <vector>

class AnswerPacing {
public:
  static constexpr uint32_t max_grace_ms = 1000;

  // A telegram goes out. True when it repeats the request still unanswered (the same bytes);
  // anything else starts a new request.
  bool sent(const uint8_t *bytes, std::size_t n);
  // The request was answered `delay_ms` after it was first sent: the number of answers still due
  // for its repeats. The next telegram starts a new request.
  unsigned answered(uint32_t delay_ms);
  // An answer to the open request came too short to be taken: the request stays open, but one
  // answer fewer is due for its repeats.
  void incomplete();
  // The link was lost: no request is open and the wait is the usual one again.
  void reset();

  // Milliseconds an answer may take before its request is repeated, beyond the usual wait.
  uint32_t grace_ms() const { return grace_ms_; }
  // Sends of the open request (0 when none is open).
  unsigned sends() const { return sends_; }

private:
  std::vector<uint8_t> request_;
  unsigned sends_ = 0;
  unsigned incomplete_ = 0;
  uint32_t grace_ms_ = 0;
};

#endif
