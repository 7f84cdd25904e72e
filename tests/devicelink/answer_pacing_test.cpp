// The count of sends per request and the wait before a repeat: how many answers a request still
// brings once answered, and how the wait follows the wrench's delay.

#include "devicelink/answer_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<uint8_t> read_at_0 = {0xAB, 0x07, 0x12, 0x15, 0xCD, 0x5B, 0x07, 0x00, 0x00, 0x70};
const std::vector<uint8_t> read_at_62 = {0xAB, 0x07, 0x12, 0x15, 0xCD, 0x5B, 0x07, 0x3E, 0x00, 0xAE};

bool send(AnswerPacing &p, const std::vector<uint8_t> &t) { return p.sent(t.data(), t.size()); }

TEST(AnswerPacingSends, RepeatsAreCountedUntilTheAnswerAndEachIsDueAnAnswer) {
  AnswerPacing p;
  EXPECT_FALSE(send(p, read_at_0));
  EXPECT_TRUE(send(p, read_at_0));
  EXPECT_TRUE(send(p, read_at_0));
  EXPECT_EQ(p.sends(), 3u);
  EXPECT_EQ(p.answered(250), 2u) << "the answers to the two repeats are still due";
  EXPECT_EQ(p.sends(), 0u);
  // After the answer the same telegram is a new request (asked again after a short answer).
  EXPECT_FALSE(send(p, read_at_0));
  EXPECT_FALSE(send(p, read_at_62)) << "other bytes: another request";
  EXPECT_EQ(p.answered(5), 0u);
  EXPECT_EQ(p.answered(5), 0u) << "nothing open, nothing due";
}

// A short answer is no answer, but it answers one of the sends: no answer is due for it afterwards.
TEST(AnswerPacingSends, ShortAnswersAreNotDueAgain) {
  AnswerPacing p;
  send(p, read_at_0);
  p.incomplete();
  EXPECT_TRUE(send(p, read_at_0)) << "still the open request";
  p.incomplete();
  EXPECT_TRUE(send(p, read_at_0));
  EXPECT_EQ(p.answered(30), 0u);
  send(p, read_at_62);
  EXPECT_TRUE(send(p, read_at_62));
  EXPECT_EQ(p.answered(30), 1u) << "the count starts again with the next request";
}

TEST(AnswerPacingWait, FollowsTheDelayOfTheAnswersWithinItsBound) {
  struct Step {
    uint32_t delay;  // from the first send to the answer
    uint32_t grace;  // the wait afterwards
  };
  // Late answers lengthen the wait at once; quick ones shorten it by a quarter of the way.
  const Step steps[] = {{3, 6},       {150, 300},  {40, 300 - (300 - 80) / 4}, {700, 1000},
                        {0, 750},     {0, 563},    {0, 423},                    {400, 800}};
  AnswerPacing p;
  for (const Step &s : steps) {
    send(p, read_at_0);
    p.answered(s.delay);
    EXPECT_EQ(p.grace_ms(), s.grace) << "after an answer of " << s.delay << " ms";
  }
  p.reset();
  EXPECT_EQ(p.grace_ms(), 0u);
  EXPECT_EQ(p.sends(), 0u);
}

}  // namespace
