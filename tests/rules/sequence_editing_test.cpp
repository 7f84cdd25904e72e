// The sequence editor's name room and the step order after a removal or a move.

#include "rules/sequence_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
  for (const Case &c : cases) EXPECT_EQ(fit_sequence_name(c.typed, c.steps), c.kept) << c.typed;
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(name_room(8), 50);
  EXPECT_EQ(name_room(60), 0);
}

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
    const int target = step_move_target(c.count, c.step, c.move);
    EXPECT_EQ(target, c.target);
    if (target) {
      EXPECT_EQ(steps_swapped(c.count, c.step, target), c.order);
    }
  }
}

}  // namespace
