// The search helper without a display: a search driven context by context over a small list of
// names, the rows it hands out, what the typed text selects and that nothing stays open.

#include "widgets/search_answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The names beginning with a prefix (without case; every name for none), in order, read one at a time.
struct Names {
  std::vector<std::string> names;
  size_t next_row = 0;
  Names(std::vector<std::string> all, const std::string *prefix) {
    const auto lower = [](std::string s) {
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      return s;
    };
    for (const std::string &name : all)
      if (!prefix || lower(name).rfind(lower(*prefix), 0) == 0) names.push_back(name);
  }
  bool next(int &id, std::string &name) {
    if (next_row == names.size()) return false;
    id = int(++next_row);
    name = names[next_row - 1];
    return true;
  }
};

class SearchAnswer : public ::testing::Test {
 protected:
  // One call as a search combo makes it; the continue flag as the combo resets it (0) before.
  int call(int context) {
    int more = 0;
    answer_search<Names>(query, &more, context, [this](bool typed) {
      ++opened;
      return std::make_unique<Names>(std::vector<std::string>{"Assembly", "bench", "Ce Line", "Cellar"},
                                     typed ? &typed_text : nullptr);
    }, [this](Names &rows) {
      int id = 0;
      std::string name;
      if (!rows.next(id, name)) return false;
      chosen.push_back(name);
      return true;
    });
    return more;
  }
  // The combo's run: the start, then more while the flag says so, then the end.
  void run(int start) {
    for (int more = call(start); more;) more = call(search_more);
    call(search_over);
  }

  std::unique_ptr<Names> query;
  std::string typed_text;
  std::vector<std::string> chosen;
  int opened = 0;
};

TEST_F(SearchAnswer, ARunListsEveryRowOnceAndClosesItsStatement) {
  const struct {
    int start;
    const char *typed;
    std::vector<std::string> listed;
  } rows[] = {
      {search_all, "ignored", {"Assembly", "bench", "Ce Line", "Cellar"}},
      {search_typed, "ce", {"Ce Line", "Cellar"}},  // the typed text as a prefix
      {search_typed, "", {"Assembly", "bench", "Ce Line", "Cellar"}},
      {search_typed, "x", {}},
  };
  for (const auto &r : rows) {
    chosen.clear();
    typed_text = r.typed;
    run(r.start);
    EXPECT_EQ(chosen, r.listed) << "context " << r.start << " typed [" << r.typed << "]";
    EXPECT_EQ(query, nullptr);
  }
  EXPECT_EQ(opened, 4);
}

TEST_F(SearchAnswer, EachCallDeliversOneRowAndSaysWhetherToGoOn) {
  EXPECT_EQ(call(search_all), 1);
  EXPECT_EQ(chosen.size(), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(call(search_more), 1);
  EXPECT_EQ(call(search_more), 0);  // nothing left: the flag stays as it was
  EXPECT_EQ(call(search_more), 0);
  EXPECT_EQ(chosen.size(), 4u);
  EXPECT_NE(query, nullptr);
  call(search_over);
  EXPECT_EQ(query, nullptr);
}

TEST_F(SearchAnswer, ASecondStartReplacesTheOpenStatement) {
  call(search_all);  // "Assembly", the rest of the whole list left open
  typed_text = "b";
  EXPECT_EQ(call(search_typed), 1);
  EXPECT_EQ(call(search_more), 0);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Assembly", "bench"}));
  EXPECT_EQ(opened, 2);
  call(search_over);
  EXPECT_EQ(query, nullptr);
}

TEST_F(SearchAnswer, AnEndWithNothingOpenAndAnUnknownContextDoNothing) {
  for (int context : {int(search_over), 4, -1, int(search_more)}) {
    int more = 7;
    answer_search<Names>(query, &more, context, [this](bool) {
      ++opened;
      return std::unique_ptr<Names>();
    }, [this](Names &) {
      chosen.push_back("?");
      return true;
    });
    EXPECT_EQ(more, 7) << "context " << context;
  }
  call(search_all);
  call(5);  // an unknown context leaves the open statement alone
  EXPECT_EQ(call(search_more), 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Assembly", "bench"}));
  call(search_over);
  EXPECT_EQ(query, nullptr);
}

}  // namespace
