// The database error text, the yes/no rule and the answerer that stands in for a user.

#include "app/MyMessage.h"

#include "SQLerror_sqlite.h"
#include "app/dialog_answer.h"
#include "app/frage_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each line, line feed included, is cut at 99 bytes: "DB-Error Message:" is 17 bytes, so 81 bytes
// of message plus the line feed make 99, while 90 bytes are cut to 82 and the line feed is lost.
// "Context:" is 8 bytes, so the statement keeps 91.
TEST(DbErrorText, ThreeLinesEachCutAt99Bytes) {
  const std::string long_message(90, 'm');
  const std::string statement = "insert into joint_setting (name,angle,attention,extension, tol_lower,tol_upper,unit,method) values ('x')";
  struct Case { int code; std::string message, context, text; };
  for (const Case &c : std::vector<Case>{
           {14, "unable to open database file", "dbconnect",
            "DB-Error Code:14\nDB-Error Message:unable to open database file\nContext:dbconnect\n"},
           {0, "", "", "DB-Error Code:0\nDB-Error Message:\nContext:\n"},
           {-2, std::string(81, 'm'), "FetchOne",
            "DB-Error Code:-2\nDB-Error Message:" + std::string(81, 'm') + "\nContext:FetchOne\n"},
           // One byte more and the line feed is cut: the context follows on the same line.
           {1, long_message, "ctx", "DB-Error Code:1\nDB-Error Message:" + std::string(82, 'm') + "Context:ctx\n"},
           {1, "near \"x\": syntax error", statement,
            "DB-Error Code:1\nDB-Error Message:near \"x\": syntax error\nContext:" + statement.substr(0, 91)}}) {
    // SQLerror_sqlite takes the context first, then the code, then the message.
    std::string text = db_error_text(SQLerror_sqlite(c.context, c.code, c.message));
    EXPECT_EQ(text, c.text);
  }
}

// Only RESPONSE_YES and RESPONSE_OK count as yes; a closed window, a cancel or any other number is
// no.
TEST(Answers, YesOrOkCountAsYes) {
  struct Case { int response; bool yes; };
  for (const Case &c : std::vector<Case>{{Gtk::RESPONSE_YES, true}, {Gtk::RESPONSE_OK, true}, {Gtk::RESPONSE_NO, false},
                                         {Gtk::RESPONSE_DELETE_EVENT, false}, {Gtk::RESPONSE_CANCEL, false}, {0, false}})
    EXPECT_EQ(is_yes_answer(c.response), c.yes) << c.response;
}

TEST(Answers, TheAnswererStandsInForEveryBox) {
  std::vector<DialogRequest> seen;
  int response = Gtk::RESPONSE_OK;
  // Every box asks the answerer instead of showing itself; it records the request and returns
  // whatever response the test has set.
  set_dialog_answerer([&](const DialogRequest &r) {
    seen.push_back(r);
    return response;
  });
  EXPECT_TRUE(ask_question(nullptr, "Go on?"));
  response = Gtk::RESPONSE_DELETE_EVENT;
  EXPECT_FALSE(ask_question(nullptr, "Really?"));
  // 7 is no Gtk response, so the two message calls are shown to return the answerer's number
  // unchanged.
  response = 7;
  EXPECT_EQ(MyMessage::show_db_error(SQLerror_sqlite("ctx", 5, "database is locked")), 7);
  EXPECT_EQ(MyMessage::show_error("plain"), 7);
  set_dialog_answerer(nullptr);

  // Two questions and two messages make four requests, in the order asked; the last was made
  // without a parent window.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, DialogRequest::question);
  EXPECT_EQ(seen[0].text, "Go on?");
  EXPECT_EQ(seen[2].kind, DialogRequest::message);
  EXPECT_EQ(seen[2].type, Gtk::MESSAGE_ERROR);
  EXPECT_EQ(seen[2].text, "DB-Error Code:5\nDB-Error Message:database is locked\nContext:ctx\n");
  EXPECT_FALSE(seen[3].with_parent);
}

}  // namespace
