// The search helper without a display: a search driven context by context over a small table, the
// rows it hands out, what the typed text selects and that nothing stays open.

#include "widgets/query_search.h"

#include "Ardelnix_Base/sql_test_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QuerySearch : public SqlTestDb {
 protected:
  void SetUp() override {
    SqlTestDb::SetUp();
    execute_statement("create table t (id integer, name text);"
                      "insert into t values (1,'Cellar'),(2,'bench'),(3,'Ce Line'),(4,'Assembly');");
  }

  // One call as a search combo makes it; the continue flag as the combo resets it (0) before.
  int call(int context) {
    int more = 0;
    answer_query_search(query, &more, context, [this](bool typed) {
      ++opened;
      return open_search("select id,name from t" + std::string(typed ? " where lower(name) like lower(?)" : "") +
                             " order by lower(name)",
                         typed, typed_text);
    }, [this](Query_Row &row) {
      int id = 0;
      std::string name;
      row >> id >> name;
      chosen.push_back(name);
    });
    return more;
  }
  // The combo's run: the start, then more while the flag says so, then the end.
  void run(int start) {
    for (int more = call(start); more;) more = call(search_more);
    call(search_over);
  }

  std::unique_ptr<Query> query;
  std::string typed_text;
  std::vector<std::string> chosen;
  int opened = 0;
};

TEST_F(QuerySearch, ARunListsEveryRowOnceAndClosesItsStatement) {
  const struct {
    int start;
    const char *typed;
    std::vector<std::string> listed;
  } rows[] = {
      {search_all, "ignored", {"Assembly", "bench", "Ce Line", "Cellar"}},
      {search_typed, "ce", {"Ce Line", "Cellar"}},  // the typed text as a prefix
      {search_typed, "%l", {"Assembly", "Ce Line", "Cellar"}},  // the user's "%" is a wildcard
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
  EXPECT_EQ(opened, 5);
}

TEST_F(QuerySearch, EachCallDeliversOneRowAndSaysWhetherToGoOn) {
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

TEST_F(QuerySearch, ASecondStartReplacesTheOpenStatement) {
  call(search_all);  // "Assembly", the rest of the whole list left open
  typed_text = "b";
  EXPECT_EQ(call(search_typed), 1);
  EXPECT_EQ(call(search_more), 0);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Assembly", "bench"}));
  EXPECT_EQ(opened, 2);
  call(search_over);
  EXPECT_EQ(query, nullptr);
}

TEST_F(QuerySearch, AnEndWithNothingOpenAndAnUnknownContextDoNothing) {
  for (int context : {int(search_over), 4, -1, int(search_more)}) {
    int more = 7;
    answer_query_search(query, &more, context, [this](bool) {
      ++opened;
      return std::unique_ptr<Query>();
    }, [this](Query_Row &) { chosen.push_back("?"); });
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
