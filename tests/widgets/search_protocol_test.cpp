// The search combo's handshake with its owner, recorded without a display.

#include "widgets/search_protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// An owner that delivers `more` further batches after the first and records what it was asked.
struct RecordingOwner {
  int more = 0;
  std::vector<int> contexts;
  std::vector<int> continue_on_entry;
  void on_search(int *go_on, int context) {
    contexts.push_back(context);
    continue_on_entry.push_back(*go_on);
    if (context != search_over && more > 0) {
      --more;
      *go_on = 1;
    }
  }
};

std::vector<int> expected(int first, int more) {
  std::vector<int> contexts{first};
  contexts.insert(contexts.end(), more, search_more);
  contexts.push_back(search_over);
  return contexts;
}

}  // namespace

TEST(SearchProtocol, AsksForTheTypedTextOrTheWholeListThenForMoreWhileTheOwnerWants) {
  for (bool list_all : {false, true})
    for (int more : {0, 1, 3}) {
      RecordingOwner owner;
      owner.more = more;
      search_request_t request;
      request.connect(sigc::mem_fun(owner, &RecordingOwner::on_search));
      int cleared = 0;
      bool flag = list_all;
      run_search_protocol([&] { ++cleared; }, request, flag);
      EXPECT_EQ(cleared, 1);
      EXPECT_THAT(owner.contexts, ElementsAreArray(expected(list_all ? search_all : search_typed, more)))
          << "list all " << list_all << ", more " << more;
      // every call starts with the flag down, so an owner that says nothing ends the search
      EXPECT_THAT(owner.continue_on_entry, testing::Each(0));
      EXPECT_FALSE(flag);
    }
}

TEST(SearchProtocol, WithoutAHandlerOnlyEmptiesTheList) {
  search_request_t request;
  int cleared = 0;
  bool list_all = true;
  run_search_protocol([&] { ++cleared; }, request, list_all);
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(list_all);
}

TEST(SearchProtocol, TheListIsEmptiedBeforeTheFirstQuestion) {
  std::vector<std::string> events;
  search_request_t request;
  request.connect([&](int *, int context) { events.push_back("ask " + std::to_string(context)); });
  bool list_all = false;
  run_search_protocol([&] { events.push_back("clear"); }, request, list_all);
  EXPECT_THAT(events, ElementsAre("clear", "ask 1", "ask 2"));
}
