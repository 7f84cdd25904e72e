// The sequence editor's name room and the step order after a removal or a move.

#include "rules/sequence_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// With nothing shown yet, all of the typed text passes the filter. The hyphen and the two-byte
// umlauts are dropped, and the name is cut to the room, which is 58 less the number of steps. So
// 59 letters keep 58, 50 steps keep the 8 characters "Long pas", and 58 or 70 steps keep nothing.
TEST(SequenceEditing, NameKeepsTheAllowedCharactersWithinTheRoomBesideTheSteps) {
  testing::internal::CaptureStdout();  // the filter traces its erasures
  struct Case {
    std::string typed;
    int steps;
    std::string kept;
  } cases[] = {
      {"M8-Flange", 0, "M8Flange"},
      {"Rad \xc3\xa4\xc3\xb6", 0, "Rad "},
      {std::string(59, 'a'), 0, std::string(58, 'a')},
      {std::string(58, 'a'), 0, std::string(58, 'a')},
      {"Long pasted name", 50, "Long pas"},
      {"abc", 58, ""},
      {"abc", 70, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(fit_sequence_name("", c.typed, c.steps), c.kept) << c.typed;
  // The captured trace is thrown away; capturing only keeps it out of the test output, and it has
  // to end before the next test captures again.
  testing::internal::GetCapturedStdout();
  // The room never goes below 0: 60 steps would give 58 - 60 = -2, and 0 comes back.
  EXPECT_EQ(name_room(8), 50);
  EXPECT_EQ(name_room(60), 0);
}

// A stored name (read from the wrench: any of its characters, up to 36 bytes) keeps every byte the
// user did not touch; only what a change brings in passes the filter and the room.
TEST(SequenceEditing, OnlyWhatAChangeBringsInIsFitted) {
  testing::internal::CaptureStdout();
  // The stored name holds a hyphen and an umlaut that the filter would refuse if they were typed.
  const std::string stored = "Seq-1 \xc3\xa4";
  struct Case {
    const char *what;
    std::string shown, text;
    int steps;
    std::string kept;
  } cases[] = {
      {"shown unchanged", stored, stored, 1, stored},
      {"typed at the end", stored, stored + "x-", 1, stored + "x"},
      {"typed in the middle", stored, "Seq-1 .-\xc3\xa4", 1, "Seq-1 .\xc3\xa4"},
      {"typed before an umlaut", stored, "Seq-1 \xc3\xb6\xc3\xa4", 1, stored},
      {"a character deleted", stored, "Seq1 \xc3\xa4", 1, "Seq1 \xc3\xa4"},
      {"an umlaut deleted", stored, "Seq-1 ", 1, "Seq-1 "},
      {"pasted beyond the room", "abc", "abcdefgh", 52, "abcdef"},
      {"a long stored name keeps its bytes, adds none", std::string(40, 'a'), std::string(41, 'a'), 20,
       std::string(40, 'a')},
      {"the same letter again", "aa", "aaa", 0, "aaa"},
      {"all of it replaced", stored, "M8-x", 0, "M8x"},
  };
  // For example, with 52 steps the room is 6, so pasting onto "abc" keeps "abcdef". The 40-byte
  // stored name already exceeds its room of 38 and keeps exactly its own bytes.
  for (const Case &c : cases) EXPECT_EQ(fit_sequence_name(c.shown, c.text, c.steps), c.kept) << c.what;
  testing::internal::GetCapturedStdout();
}

// steps_without gives the old numbers of the remaining steps in their new order; a step number
// beyond the count removes nothing.
TEST(SequenceEditing, RemovingAStepClosesTheGap) {
  EXPECT_EQ(steps_without(4, 2), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(steps_without(4, 4), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(steps_without(1, 1), (std::vector<int>{}));
  EXPECT_EQ(steps_without(3, 7), (std::vector<int>{1, 2, 3}));
}

TEST(SequenceEditing, MovingAStepSwapsItWithItsNeighbour) {
  struct Case {
    int count, step;
    StepMove move;
    int target;
    std::vector<int> order;
  } cases[] = {
      {5, 3, StepMove::up, 2, {1, 3, 2, 4, 5}},
      {5, 3, StepMove::down, 4, {1, 2, 4, 3, 5}},
      {5, 5, StepMove::down, 0, {}},
      {5, 1, StepMove::up, 0, {}},
      {2, 2, StepMove::up, 1, {2, 1}},
      {1, 1, StepMove::down, 0, {}},
      {3, 0, StepMove::down, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " of " + std::to_string(c.count));
    // A target of 0 means no move: the first step up, the last step down, or step 0. The orders of
    // those cases are never compared.
    const int target = step_move_target(c.count, c.step, c.move);
    EXPECT_EQ(target, c.target);
    if (target) {
      EXPECT_EQ(steps_swapped(c.count, c.step, target), c.order);
    }
  }
}

}  // namespace
