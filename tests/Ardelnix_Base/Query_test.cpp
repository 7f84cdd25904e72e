/*
 * Tests Query, which writes each bound value into its SQL text at the next free ? and runs the
 * statement once the last placeholder is filled, or at construction when there is none. After a
 * run, Code() and Lines() give the result code and row count, and last_sql_code mirrors the code.
 * Errors throw SQLerror_sqlite from whichever bind or constructor ran the statement, and a query
 * destroyed before running warns and sets -202.
 */
#include "Ardelnix_Base/sql_test_db.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class QueryTest : public SqlTestDb {
protected:
  void SetUp() override {
    SqlTestDb::SetUp();
    execute_statement("create table t (a integer, b text, c text)");
  }
  // Counts through a fresh query, so each call shows the table as it is now.
  int rows_in_t() { return Query("select count(*) from t").FetchOne<int>(); }
};

template <class F> SQLerror_sqlite error_of(F f) {
  try {
    f();
  } catch (const SQLerror_sqlite &e) {
    return e;
  }
  ADD_FAILURE() << "no SQLerror_sqlite thrown";
  // Returns an error with code 0, so a missing throw is reported only through ADD_FAILURE.
  return SQLerror_sqlite("none", 0, "");
}

} // namespace

TEST(QueryPlaceholders, OnlyQuestionMarksOutsideLiteralsAndNotEscapedCount) {
  struct Case {
    const char *text;
    int count;
  } cases[] = {
      {"", 0},
      {"select ?", 1},
      {"select '?', ?", 1},
      {"select 'a''?', ?", 1},        // a doubled quote closes and reopens the literal
      {"select \\?, ?", 1},           // a backslash hides the next character
      {"select '\\'?', ?", 1},        // also inside a literal: the quote does not end it
      {"select \"?\", ?", 2},         // double quotes mean nothing
      {"select ?, ?\\", 2},           // a trailing backslash ends the scan
      {"insert into t values (?,?,?)", 3},
  };
  for (const Case &c : cases) {
    const std::string text = c.text;
    int n = 0;
    // next_placeholder gives the position of the next counted ? at or after the start, or npos;
    // restarting at p + 1 moves past each one.
    for (auto p = Query::next_placeholder(text, 0); p != std::string::npos; p = Query::next_placeholder(text, p + 1))
      ++n;
    EXPECT_EQ(n, c.count) << text;
  }
}

TEST_F(QueryTest, ValuesAreWrittenIntoTheTextAndRunWithTheLastOne) {
  sql_options.trace = true;
  testing::internal::CaptureStderr();
  Query q("insert into t (a,b,c) values (?,?,?)");
  q << 5 << "it's";
  // Two of three values are bound, so the statement has not run yet.
  EXPECT_EQ(q.Code(), -202) << "runs only with the last value";
  q << ParamList::null(25);
  const std::string trace = testing::internal::GetCapturedStderr();

  // The quote in the value is written as the escape \047 inside the literal.
  const std::string finished = "insert into t (a,b,c) values (5,'it\\047s',null)";
  EXPECT_EQ(q.Text(), finished);
  EXPECT_EQ(trace, "QUERY: " + finished + "\nRESULT: 0:, 0x0\n");
  EXPECT_EQ(q.Code(), 0);
  EXPECT_EQ(q.Lines(), 1);
  // The first row put into the empty table gets row id 1.
  EXPECT_EQ(q.LastInsertRowid(), 1);
  // A row id beyond 32 bits comes whole, and binds whole.
  Query high("insert into t (rowid,a) values (?,6)");
  high << int64_t(5000000000);
  EXPECT_EQ(high.LastInsertRowid(), 5000000000);
  execute_statement("delete from t where a=6");

  // The four characters are what the database keeps, and the same binding finds the row again.
  EXPECT_EQ(cli("select b, hex(b), typeof(c) from t"), "it\\047s|69745C30343773|null\n");
  Query lookup("select a from t where b=?");
  lookup << std::string("it's");
  EXPECT_EQ(lookup.FetchOne<int>(), 5);
}

TEST_F(QueryTest, EachTypeOfValueHasItsTextForm) {
  struct Case {
    std::function<void(ParamList &)> bind;
    const char *finished;
    const char *warning;
  } cases[] = {
      {[](ParamList &p) { p << -7; }, "select -7", ""},
      {[](ParamList &p) { p << 18446744073709551615UL; }, "select 18446744073709551615", ""},
      {[](ParamList &p) { p << 1234.5678; }, "select 1234.57", ""},
      {[](ParamList &p) { p << 1e-5; }, "select 1e-05", ""},
      {[](ParamList &p) { p << "a?'b\\"; }, "select 'a?\\047b\\'", ""},
      {[](ParamList &p) { p << ParamList::null(25); }, "select null", ""},
      {[](ParamList &p) { p << ParamList::null(23); }, "select null", ""},
      {[](ParamList &p) { p.add("2024-2-29", 1082); }, "select '2024-2-29'", ""},
      {[](ParamList &p) { p.add("1", 20); }, "select 1", ""},
      {[](ParamList &p) { p.add("x", 4711); }, "select 'x'", "Oid 4711 is unknown\n"},
  };
  // Doubles are written to six significant digits, so 1234.5678 becomes 1234.57, and a ? inside a
  // string value is not taken as a placeholder. add takes a type number: 1082 is quoted, 20 is
  // written bare, and the unknown 4711 gets a warning and is quoted.
  for (const Case &c : cases) {
    ParamList values;
    c.bind(values);
    testing::internal::CaptureStderr();
    Query q("select ?");
    q << values;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    EXPECT_EQ(q.Text(), c.finished);
    EXPECT_EQ(q.Code(), 0) << c.finished;
  }
}

TEST_F(QueryTest, CodesAndLinesOfARunInOrder) {
  struct Case {
    const char *text;
    int code, lines;
  } cases[] = {
      {"update t set a=1 where a=99", 100, 0},
      {"insert into t (a) values (1)", 0, 1},
      {"insert into t (a) values (2); insert into t (a) values (3)", 0, 1}, // both run
      {"SELECT a from t", 0, 3},
      {"select a from t where a=99", 100, 0},
      {"update t set b='x'", 0, 3},
      // Not taken for a select: with no rows it reports the change count of the update before.
      {" select a from t where a=99", 0, 3},
  };
  for (const Case &c : cases) {
    Query q(c.text);
    EXPECT_EQ(q.Code(), c.code) << c.text;
    EXPECT_EQ(last_sql_code, c.code) << c.text;
    EXPECT_EQ(q.Lines(), c.lines) << c.text;
  }
  // Every insert ran once, including both statements of the combined one.
  EXPECT_EQ(cli("select group_concat(a) from t"), "1,2,3\n");
}

TEST_F(QueryTest, BindingWithoutAFreePlaceholderThrows201) {
  Query q("insert into t (a) values (?)");
  q << 1;
  // The one placeholder is already filled and the statement has run, so a second value has nowhere
  // to go.
  SQLerror_sqlite e = error_of([&] { q << 2; });
  EXPECT_EQ(e.Context(), "");
  EXPECT_EQ(e.Code(), -201);
  EXPECT_EQ(e.Message(), "too many arguments");
  EXPECT_EQ(rows_in_t(), 1);

  // Three values for two placeholders: two are bound, the third throws, nothing runs.
  ParamList three;
  three << 1 << 2 << 3;
  EXPECT_EQ(three.Needed(), -4);
  Query q2("insert into t (a,b) values (?,?)");
  EXPECT_EQ(error_of([&] { q2 << three; }).Code(), -201);
  EXPECT_EQ(q2.Code(), -202);
  EXPECT_EQ(rows_in_t(), 1);
}

TEST_F(QueryTest, RefusedStatementThrowsFromTheBindOrConstructorThatRanIt) {
  testing::internal::CaptureStderr();
  SQLerror_sqlite e = error_of([] { Query q("insert into nosuch values (1)"); });
  // A query whose statement ran, even with an error, leaves nothing for its destructor to warn
  // about.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no warning of a destroyed query";
  EXPECT_EQ(e.Context(), "insert into nosuch values (1)");
  EXPECT_EQ(e.Code(), 1);
  EXPECT_EQ(e.Message(), "no such table: nosuch");
  EXPECT_EQ(last_sql_code, 1);

  Query q("select ?");
  // 1.0/0.0 is written as inf, which SQL reads as a column name; the error comes from this bind,
  // because it ran the statement.
  e = error_of([&] { q << 1.0 / 0.0; });
  EXPECT_EQ(e.Context(), "select inf");
  EXPECT_EQ(e.Message(), "no such column: inf");
  EXPECT_EQ(q.Code(), 1);
}

TEST_F(QueryTest, QueryDestroyedWithValuesMissingWarnsAndSets202) {
  testing::internal::CaptureStderr();
  {
    Query q("insert into t (a,b,c) values (?,?,?)");
    q << 1 << "x";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The query insert into t (a,b,c) values (?,?,?) still needed 1 parameters on destruction and got "
            "never executed!\n");
  // One value was still missing, so nothing was inserted and the shared code is -202.
  EXPECT_EQ(last_sql_code, -202);
  EXPECT_EQ(rows_in_t(), 0);
}

TEST(QueryTrace, OnlyTheExactValueMinusETraces) {
  struct Case {
    const char *value;
    bool trace;
  } cases[] = {{"-E", true}, {"-e", false}, {"-E ", false}, {"-T", false}, {"-C", false}, {"", false}, {nullptr, false}};
  for (const Case &c : cases)
    EXPECT_EQ(SqlOptions::from_env_value(c.value).trace, c.trace) << (c.value ? c.value : "(unset)");
}

TEST(QueryWithoutDatabase, RunIsRefusedInsteadOfCrashing) {
  // No fixture connects here, so no database is open.
  ASSERT_EQ(db_connection, nullptr);
  SQLerror_sqlite e = error_of([] { Query q("select 1"); });
  EXPECT_EQ(e.Code(), 21);
  EXPECT_EQ(e.Message(), "no database open");
}
