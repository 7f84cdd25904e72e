// The rows of a search: the typed text bound as a prefix (the user's "%", "_" and the escape
// character matched as themselves behind the escape character), the caller's parameters after it,
// and each kind of row read up to the end.

#include "datastore/search_rows.h"

#include "datastore/store_test_db.h"

#include <string>
#include <vector>

namespace {

class SearchRowsTest : public StoreTestDb {
 protected:
  void SetUp() override {
    StoreTestDb::SetUp();
    execute_statement("create table t (id integer, name text, serial integer);"
                      "insert into t values (1,'Cellar',3000000000),(2,'bench',7),(3,'Ce Line',99),(4,'Assembly',100);");
  }
  static std::vector<std::string> names(SearchRows &rows) {
    std::vector<std::string> read;
    int64_t id = 0;
    for (std::string name; rows.next(id, name);) read.push_back(std::to_string(id) + ":" + name);
    return read;
  }
};

TEST_F(SearchRowsTest, TheTypedTextIsAPrefixAndTheWholeListNeedsNone) {
  const std::string statement = "select id,name from t where lower(name) like lower(?) escape '!' order by lower(name)";
  const struct {
    const char *typed;
    std::vector<std::string> listed;
  } rows[] = {
      {"ce", {"3:Ce Line", "1:Cellar"}},
      {"%l", {}},
      {"c_", {}},
      {"!", {}},
      {"", {"4:Assembly", "2:bench", "3:Ce Line", "1:Cellar"}},
      {"x", {}},
  };
  for (const auto &r : rows) EXPECT_EQ(names(*open_search(statement, true, r.typed)), r.listed) << r.typed;
  EXPECT_EQ(names(*open_search("select id,name from t order by id", false, "ignored")).size(), 4u);
}

TEST_F(SearchRowsTest, ParametersFollowTheTypedTextAndEachRowKindReadsToTheEnd) {
  auto texts = open_search("select name from t where name like ? and id>=? and name!=? order by id", true, "C");
  *texts << 1 << std::string("Cellar");
  std::string text;
  ASSERT_TRUE(texts->next(text));
  EXPECT_EQ(text, "Ce Line");
  EXPECT_FALSE(texts->next(text));

  SearchRows serials("select serial from t where id in (1,3) order by id");
  unsigned serial = 0;
  ASSERT_TRUE(serials.next(serial));
  EXPECT_EQ(serial, 3000000000u);  // beyond an int
  ASSERT_TRUE(serials.next(serial));
  EXPECT_EQ(serial, 99u);
  EXPECT_FALSE(serials.next(serial));
  EXPECT_FALSE(serials.next(serial));
}

// Other programs of the line leave names NULL: such a row is offered with an empty text, and the rows
// after it still come.
TEST_F(SearchRowsTest, ANullReadsAsTheListsShowItAndTheSearchGoesOn) {
  execute_statement("insert into t values (5,NULL,NULL),(NULL,'Dock',8)");
  EXPECT_EQ(names(*open_search("select id,name from t where id>=4 or id is null order by id", false, "")),
            (std::vector<std::string>{"0:Dock", "4:Assembly", "5:"}));
  SearchRows serials("select serial from t where id=5");
  unsigned serial = 1;
  ASSERT_TRUE(serials.next(serial));
  EXPECT_EQ(serial, 0u);
}

// A stored serial that is no wrench's 32-bit number is offered as no serial (it was clamped to
// 4294967295, a real wrench's number), and where it rides with a row it reads 0, as the list reads it.
TEST_F(SearchRowsTest, ASerialPast32BitsIsNoneAndTheSearchGoesOn) {
  execute_statement("insert into t values (10,'Two32',4294967296),(11,'Minus',-1),(12,'Text','12abc'),"
                    "(13,'Real',1e300),(14,'Top',4294967295)");
  SearchRows serials("select serial from t where id>=10 order by id");
  unsigned serial = 0;
  ASSERT_TRUE(serials.next(serial));
  EXPECT_EQ(serial, 4294967295u);
  EXPECT_FALSE(serials.next(serial));
  SearchRows rows("select id,name,serial from t where id>=10 order by id");
  int64_t id = 0;
  std::string name;
  std::vector<std::string> read;
  while (rows.next(id, name, serial)) read.push_back(name + ":" + std::to_string(serial));
  EXPECT_EQ(read, (std::vector<std::string>{"Two32:0", "Minus:0", "Text:0", "Real:0", "Top:4294967295"}));
}

}  // namespace
