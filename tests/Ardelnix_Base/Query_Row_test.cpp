/*
 * Tests Query_Row, the cursor over one result row, whose >> reads the next column. Rows come one
 * at a time from q >> r until good() turns false, or as a single row from FetchOne, and each
 * failure throws SQLerror_sqlite with a context, code and message that expect_error compares.
 * Further cases cover NULL tests that stay on the column, number parsing for each target type, and
 * the trace.
 */
#include "Ardelnix_Base/sql_test_db.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

class QueryRowTest : public SqlTestDb {
protected:
  void SetUp() override {
    SqlTestDb::SetUp();
    execute_statement("create table t (a integer, b text);"
                      "insert into t values (1, 'one');"
                      "insert into t values (2, null)");
    // Resets the shared last code after the fixture's own statements have set it.
    last_sql_code = 0;
  }
};

struct Expected {
  const char *context;
  int code;
  const char *message;
};

// Only SQLerror_sqlite is caught; any other exception escapes and fails the test.
void expect_error(const std::function<void()> &f, const Expected &x, const std::string &what) {
  try {
    f();
    ADD_FAILURE() << what << ": no exception";
  } catch (const SQLerror_sqlite &e) {
    EXPECT_EQ(e.Context(), x.context) << what;
    EXPECT_EQ(e.Code(), x.code) << what;
    EXPECT_EQ(e.Message(), x.message) << what;
  }
}

} // namespace

TEST_F(QueryRowTest, WalkHandsOutEveryRowThenTheEmptyRow) {
  Query q("select a, b from t order by a");
  Query_Row r;
  std::string b;
  ASSERT_TRUE((q >> r).good());
  // line() is the 0-based index of the row within the result.
  EXPECT_EQ(r.line(), 0);
  int a = 0;
  r >> a >> b;
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, "one");
  ASSERT_TRUE((q >> r).good()) << "the last row still comes with good()";
  EXPECT_EQ(r.line(), 1);
  // After the last row, >> hands out a row without cells and good() is false.
  EXPECT_FALSE((q >> r).good());
  EXPECT_FALSE(r.has_cells());
  EXPECT_FALSE((q >> r).good()) << "stays at the end";
  expect_error([&] { r >> b; }, {"operator>>", -240, "no result to fetch from (left?)"}, "read the empty row");
  EXPECT_EQ(b, "one") << "a failed read leaves the variable";
}

TEST_F(QueryRowTest, SingleRowFetchErrors) {
  struct Case {
    const char *what;
    std::function<void()> run;
    Expected error;
  } cases[] = {
      {"empty select",
       [] {
         Query q("select a from t where a=9");
         q.FetchOne();
       },
       {"ThrowOnBad", 100, "?"}},
      {"empty select, then another statement",
       [] {
         // With another statement run in between, the same empty result reports -1 instead of 100.
         Query q("select a from t where a=9");
         execute_statement("update t set a=a");
         q.FetchOne();
       },
       {"ThrowOnBad", -1, "unspecific bad result"}},
      {"two rows",
       [] {
         Query q("select a from t");
         q.FetchOne();
       },
       {"FetchOne", -2, "more than one result"}},
      {"one value of two columns",
       [] {
         Query q("select a, b from t where a=1");
         // FetchOne<int> expects exactly one column, so the unread second column makes check_eol
         // throw.
         EXPECT_EQ(q.FetchOne<int>(), 1);
       },
       {"check_eol", -202, "too few arguments"}},
      {"NULL without a test",
       [] {
         Query q("select b from t where a=2");
         // Reading a NULL into a value without first testing getIndicator throws -209.
         q.FetchOne<std::string>();
       },
       {"operator>>", -209, "missing indicator"}},
      {"past the last column",
       [] {
         Query q("select a from t where a=1");
         int a, b;
         q.FetchOne() >> a >> b;
       },
       {"operator>>", -241, "reading beyond line end"}},
      {"indicator past the last column",
       [] {
         Query q("select a from t where a=1");
         int a;
         (q.FetchOne() >> a).getIndicator();
       },
       {"Query_Row::getIndicator", -241, "reading beyond line end"}},
      {"check_eol on a row without cells", [] { check_eol(Query_Row(), "caller"); },
       {"caller", -240, "no result to fetch from"}},
  };
  for (const Case &c : cases)
    expect_error(c.run, c.error, c.what);
}

TEST_F(QueryRowTest, RowsOfAStatementStillMissingAValue) {
  testing::internal::CaptureStderr(); // the destroyed query warns
  {
    Query q("select a from t where a=? or a=?");
    q << 1;
    Query_Row r;
    // With only one of two placeholders bound the statement has not run, so asking for rows throws
    // -202 with the SQL text as context.
    expect_error([&] { q >> r; }, {"select a from t where a=? or a=?", -202, "to few input parameter"}, "rows");
  }
  testing::internal::GetCapturedStderr();
}

TEST_F(QueryRowTest, NullIsTestedWithoutMovingOn) {
  Query q("select b, a from t where a=2");
  Query_Row &r = q.FetchOne();
  // -1 marks NULL, and asking twice gives the same answer because the indicator does not move on
  // to the next column.
  EXPECT_EQ(r.getIndicator(), -1);
  EXPECT_EQ(r.getIndicator(), -1);
  std::string b = "old";
  int a = 0;
  // read_or_default puts the default in place of a NULL and reads a non-NULL column as usual.
  r.read_or_default(b, std::string("none")).read_or_default(a, -1);
  EXPECT_EQ(b, "none");
  EXPECT_EQ(a, 2);
  // Both columns were read, so the row is at its end.
  EXPECT_NO_THROW(check_eol(r, "end"));
}

// An int64_t (a row id) is read at SQLite's width.
TEST_F(QueryRowTest, NumbersAreReadAsTheCLibraryDoesWithin32BitsAndRowIdsWhole) {
  struct Case {
    const char *text;
    int as_int;
    int64_t as_int64;
    unsigned as_unsigned;
    double as_double;
  } cases[] = {
      {"12abc", 12, 12, 12u, 12.0},
      {"", 0, 0, 0u, 0.0},
      {"3,5", 3, 3, 3u, 3.0},
      {"3.5", 3, 3, 3u, 3.5},
      {" -7", -7, -7, 4294967289u, -7.0},
      {"x1", 0, 0, 0u, 0.0},
      {"3000000000", INT_MAX, 3000000000, 3000000000u, 3e9},
      {"-3000000000", INT_MIN, -3000000000, 1294967296u, -3e9},
      {"5000000000", INT_MAX, 5000000000, UINT_MAX, 5e9},
      {"9223372036854775807", INT_MAX, INT64_MAX, UINT_MAX, 9223372036854775807.0},
      {"-9223372036854775808", INT_MIN, INT64_MIN, UINT_MAX, -9223372036854775808.0},
      {"- 5", 0, 0, 0u, 0.0},
  };
  // int and unsigned take the leading number and stop at the first other character. int clamps to
  // INT_MIN..INT_MAX. unsigned wraps a negative within 32 bits, so -7 gives 4294967289 and
  // -3000000000 gives 4294967296 - 3000000000 = 1294967296, and anything beyond that range gives
  // UINT_MAX.
  for (const Case &c : cases) {
    Query q("select ?, ?, ?, ?, ?");
    q << c.text << c.text << c.text << c.text << c.text;
    int i = -1;
    int64_t l = -1;
    unsigned u = 1;
    double d = -1;
    float f = -1;
    q.FetchOne() >> i >> l >> u >> d >> f;
    EXPECT_EQ(i, c.as_int) << c.text;
    EXPECT_EQ(l, c.as_int64) << c.text;
    EXPECT_EQ(u, c.as_unsigned) << c.text;
    EXPECT_DOUBLE_EQ(d, c.as_double) << c.text;
    // The float is read from the same text and compared at float precision.
    EXPECT_FLOAT_EQ(f, static_cast<float>(c.as_double)) << c.text;
  }
}

TEST_F(QueryRowTest, TraceShowsColumnReadsAndThrownErrors) {
  sql_options.trace = true;
  Query q("select a, b from t where a=2");
  testing::internal::CaptureStderr();
  Query_Row &r = q.FetchOne();
  int a;
  r >> a;
  std::string b;
  EXPECT_THROW(r >> b, SQLerror_sqlite);
  // Each read prints FIS result[row,column]=value; the failing NULL read prints its context, code
  // and message instead.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FIS result[0,0]=2\noperator>>: -209 missing indicator\n");

  Query q2("select a, b from t where a=1");
  testing::internal::CaptureStderr();
  q2.FetchOne() >> a >> b;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FIS result[0,0]=1\nFIS result[0,1]=one\n");
}
