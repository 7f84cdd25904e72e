// The conversation's table of requests: a row for each sub-state, none for anything else, and an
// answer for every request the conversation sends.
#include "devicelink/CorvanStateMachine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using C = CorvanStateMachine;

// -Wswitch names an enumerator missing here, so a new sub-state cannot escape the test below.
const char *name_of(C::SubState sub) {
  switch (sub) {
    case C::READ_INFO: return "READ_INFO";
    case C::SUBS_READ_LOADS: return "SUBS_READ_LOADS";
    case C::SUBS_IDLE: return "SUBS_IDLE";
    case C::SUBS_READ_DATA: return "SUBS_READ_DATA";
    case C::SUBS_START_WRITE: return "SUBS_START_WRITE";
    case C::SUBS_WRITE_DATA: return "SUBS_WRITE_DATA";
    case C::SUBS_SET_CLOCK: return "SUBS_SET_CLOCK";
    case C::SUBS_RESTART: return "SUBS_RESTART";
    case C::SUBS_FONT_START: return "SUBS_FONT_START";
    case C::SUBS_FONT_DATA: return "SUBS_FONT_DATA";
    case C::SUBS_GET_LANGUAGE: return "SUBS_GET_LANGUAGE";
    case C::SUBS_FONT_END: return "SUBS_FONT_END";
    case C::KEY_GET_MSG: return "KEY_GET_MSG";
    case C::KEY_SET_MSG: return "KEY_SET_MSG";
    case C::KEY_ACTIVATE_JOINT: return "KEY_ACTIVATE_JOINT";
    case C::KEY_LOCK: return "KEY_LOCK";
    case C::SUBS_DISCARD_WRITE: return "SUBS_DISCARD_WRITE";
    case C::SUBS_COMMIT: return "SUBS_COMMIT";
    case C::SUBS_ASK_INFO: return "SUBS_ASK_INFO";
  }
  return nullptr;
}

TEST(CorvanRequests, EverySubStateHasExactlyOneRow) {
  const auto &table = C::request_table;
  int sub_states = 0;
  // The sub-states fit in five bits: every value the enumeration can hold.
  for (int value = 0; value < 32; ++value) {
    const char *name = name_of(C::SubState(value));
    SCOPED_TRACE(name ? name : std::to_string(value).c_str());
    sub_states += name != nullptr;
    const auto rows = std::count_if(table.begin(), table.end(), [&](const C::RequestFacts &row) { return row.sub == value; });
    EXPECT_EQ(rows, name ? 1 : 0);
    const C::RequestFacts *facts = C::facts_of(value);
    EXPECT_EQ(facts != nullptr, name != nullptr);
    if (facts) {
      EXPECT_EQ(facts->sub, value);
    }
  }
  EXPECT_EQ(std::size_t(sub_states), table.size());
  EXPECT_EQ(C::facts_of(-1), nullptr);
  EXPECT_EQ(C::facts_of(255), nullptr);
}

// A request without an answer in its row would have every answer dropped and be repeated until
// the link gives up; only the idle poll's answer answers nothing.
TEST(CorvanRequests, EveryRequestButTheIdlePollIsAnswered) {
  for (const C::RequestFacts &row : C::request_table) {
    SCOPED_TRACE(name_of(row.sub));
    const bool answered = std::any_of(row.answers.begin(), row.answers.end(),
                                      [](const C::Answer &answer) { return answer.command != 0; });
    EXPECT_EQ(answered, row.sub != C::SUBS_IDLE);
    EXPECT_FALSE(row.sub == C::SUBS_IDLE && row.transfer);
  }
}

}  // namespace
