// The database error text, the yes/no rule and the answerer that stands in for a user.

#include "Hooks/dialog_hook.h"

#include "SQLerror_sqlite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each line of the error text, its line feed included, is held to 99 bytes: "DB-Error Message:" is
// 17 bytes, so 81 message bytes plus the line feed make 99, while a 90-byte message keeps 82 bytes
// and loses its line feed; "Context:" is 8 bytes, so the statement keeps 91 and has no line feed.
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
    std::string text = db_error_text(SQLerror_sqlite(c.context, c.code, c.message));
    EXPECT_EQ(text, c.text);
  }
}

// Only dialog_yes and dialog_ok give true; every other response, 0 included, counts as no.
TEST(Answers, YesOrOkCountAsYes) {
  struct Case { int response; bool yes; };
  for (const Case &c : std::vector<Case>{{dialog_yes, true}, {dialog_ok, true}, {dialog_no, false},
                                         {dialog_delete_event, false}, {dialog_cancel, false}, {0, false}})
    EXPECT_EQ(is_yes_answer(c.response), c.yes) << c.response;
}

// Once set, the answerer gets every request in place of a user, and its number comes back
// unchanged from the error boxes (7 here) and, through the yes rule, from ask_question.
TEST(Answers, TheAnswererStandsInForEveryBox) {
  std::vector<DialogRequest> seen;
  int response = dialog_ok;
  set_dialog_answerer([&](const DialogRequest &r) {
    seen.push_back(r);
    return response;
  });
  EXPECT_TRUE(ask_question(nullptr, "Go on?"));
  response = dialog_delete_event;
  EXPECT_FALSE(ask_question(nullptr, "Really?"));
  response = 7;
  EXPECT_EQ(show_db_error_box(SQLerror_sqlite("ctx", 5, "database is locked")), 7);
  EXPECT_EQ(show_error_box("plain"), 7);
  // Cleared before the checks, since the answerer holds references to `seen` and `response`, which
  // end with this test.
  set_dialog_answerer(nullptr);

  // Two questions, the database error box and the plain error box, in the order asked.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, DialogRequest::question);
  EXPECT_EQ(seen[0].text, "Go on?");
  EXPECT_EQ(seen[2].kind, DialogRequest::message);
  EXPECT_EQ(seen[2].type, dialog_error);
  EXPECT_EQ(seen[2].text, "DB-Error Code:5\nDB-Error Message:database is locked\nContext:ctx\n");
  // show_error_box takes no parent, so its request says it has none.
  EXPECT_FALSE(seen[3].with_parent);
}

// The presenter gets the request and the parent pointer as passed; while an answerer is set it
// takes the request instead, so only the first question is shown.
TEST(Answers, ThePresenterShowsBoxesUnlessAnAnswererStandsIn) {
  std::vector<std::pair<std::string, void *>> shown;
  set_dialog_presenter([&](const DialogRequest &r, void *parent) {
    shown.emplace_back(r.text, parent);
    return int(dialog_yes);
  });
  int window = 0;
  EXPECT_TRUE(ask_question(&window, "Create it?"));
  set_dialog_answerer([](const DialogRequest &) { return int(dialog_no); });
  EXPECT_FALSE(ask_question(&window, "Delete it?"));
  set_dialog_answerer(nullptr);
  set_dialog_presenter(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Create it?");
  EXPECT_EQ(shown[0].second, &window);

  // Nobody to ask: the text still reaches the user, as no answer.
  testing::internal::CaptureStderr();
  EXPECT_EQ(show_message(nullptr, "Saving not possible", dialog_error), dialog_none);
  EXPECT_FALSE(ask_question(nullptr, "Go on?"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saving not possible\nGo on?\n");
}

}  // namespace
