/*
 * Counts the sends of the open request by comparing each telegram with the stored bytes;
 * answered() closes it, adapts the grace wait and returns the answers still owed.
 */
#include "devicelink/answer_pacing.h"

#include <algorithm>

bool AnswerPacing::sent(const uint8_t *bytes, std::size_t n) {
  if (sends_ > 0 && request_.size() == n && std::equal(bytes, bytes + n, request_.begin())) {
    ++sends_;
    return true;
  }
  request_.assign(bytes, bytes + n);
  sends_ = 1;
  incomplete_ = 0;
  return false;
}

unsigned AnswerPacing::answered(uint32_t delay_ms) {
  if (sends_ == 0) return 0;
  // Counted from the first send: an answer to a repeat only makes the wait longer than needed.
  const uint32_t wanted = std::min<uint64_t>(2ull * delay_ms, max_grace_ms);
  if (wanted >= grace_ms_)
    grace_ms_ = wanted;
  else
    grace_ms_ -= (grace_ms_ - wanted) / 4;
  // Three sends and one short answer give 3 - 1 - 1 = 1 still due; the min keeps the count from
  // wrapping below zero.
  const unsigned still_due = sends_ - 1 - std::min(incomplete_, sends_ - 1);
  sends_ = 0;
  return still_due;
}

void AnswerPacing::incomplete() {
  if (sends_ > 0) ++incomplete_;
}

void AnswerPacing::reset() {
  request_.clear();
  sends_ = 0;
  incomplete_ = 0;
  grace_ms_ = 0;
}
