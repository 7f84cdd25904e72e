/*
 * Checks how SQLerror_sqlite prints and what it reports, and its static test and warn helpers,
 * which read the shared global last_sql_code. Each test sets last_sql_code itself before calling,
 * because that global, not an argument, holds the code being judged. A code equal to the accepted
 * one counts as success, as zero does.
 */
#include "SQLerror_sqlite.h"

#include <gtest/gtest.h>

#include <sstream>

// Renders the error through its stream operator, so each case compares one whole string.
static std::string text_of(const SQLerror_sqlite &e) {
  std::ostringstream o;
  o << e;
  return o.str();
}

// The printed form is "context: code message", but a zero code prints only the context and drops
// the message. what() is the fixed "SQLerror" in every case.
TEST(SQLerror_sqlite, TextFormAndWhat) {
  struct Case {
    SQLerror_sqlite error;
    const char *text;
  } cases[] = {
      {{"FetchOne", -2, "more than one result"}, "FetchOne: -2 more than one result"},
      {{"dbconnect", 14, "unable to open database file"}, "dbconnect: 14 unable to open database file"},
      {{"only context", 0, "message not shown"}, "only context"},
      {{"", -201, "too many arguments"}, ": -201 too many arguments"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(text_of(c.error), c.text);
    EXPECT_STREQ(c.error.what(), "SQLerror");
  }
}

TEST(SQLerror_sqlite, TestThrowsLastCodeUnlessZeroOrAccepted) {
  last_sql_code = 100; // as after a select that found nothing
  // test throws only when last_sql_code is neither zero nor the accepted code. Here 100 is
  // accepted, so nothing is thrown. With 0 accepted, the same 100 is thrown.
  EXPECT_NO_THROW(SQLerror_sqlite::test("ctx", 100));
  try {
    SQLerror_sqlite::test("ctx", 0);
    FAIL() << "no exception";
  } catch (const SQLerror_sqlite &e) {
    EXPECT_EQ(e.Context(), "ctx");
    EXPECT_EQ(e.Code(), 100);
    // The thrown error carries "?" as its message, not the database's text.
    EXPECT_EQ(e.Message(), "?");
  }
  last_sql_code = 0;
  // With last_sql_code at zero nothing throws, whatever code is accepted.
  EXPECT_NO_THROW(SQLerror_sqlite::test("ctx", 19));
}

// warn writes "context: code ?" and a newline to standard error. It writes only when the last code
// is nonzero and differs from the accepted one. So {1, 0} prints one line, and {100, 100} prints
// nothing.
TEST(SQLerror_sqlite, WarnWritesOneLineOnlyForAnUnacceptedCode) {
  struct Case {
    int last, accepted;
    const char *line;
  } cases[] = {
      {0, 0, ""},
      {0, 100, ""},
      {100, 100, ""},
      {1, 0, "Global_Settings_db:44: 1 ?\n"},
      {100, 0, "Global_Settings_db:44: 100 ?\n"},
  };
  for (const Case &c : cases) {
    last_sql_code = c.last;
    testing::internal::CaptureStderr();
    SQLerror_sqlite::warn("Global_Settings_db:44", c.accepted);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.last << " " << c.accepted;
  }
}
