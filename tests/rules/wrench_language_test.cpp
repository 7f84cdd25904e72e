// The offers to give a wrench the program language: the `devices` rows, the questions asked, the
// choice made and the block built, over temporary databases and the user's answers.

#include "rules/wrench_language.h"

#include "datastore/language_block.h"
#include "datastore/language_test_db.h"

#include "rules/language_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The date column defaults to today, which the decision table checks through `date = date('now')`.
const char *const devices_table =
    "create table devices (serno integer primary key, date date not null default (date('now')), type text);";

// Each test starts with an empty `devices` table and no built language block. Every box the code
// under test asks for is recorded along with the database open at that moment, and is answered
// with `answer`.
class WrenchLanguageOffer : public LanguageTestDb {
 protected:
  void SetUp() override {
    LanguageTestDb::SetUp();
    // Stops before the database is touched if the base setup already failed fatally.
    if (HasFatalFailure()) return;
    ASSERT_EQ(main_sql(devices_table), "");
    ::testing::internal::CaptureStdout();
    language_store.fill_wrench_languages(false);
    language_store.clear_language_data();
    ::testing::internal::GetCapturedStdout();
    // Records the request and the open database first, so a test can check both what was asked and
    // where.
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back({r, open_database()});
      return answer;
    });
  }

  // Its languages can be built.
  void make_language_database() override { use_run_language_database(); }

  // Builds the block for the chosen key as well as recording it, so a test can check the built
  // block as well as the key.
  ChooseWrenchLanguage chooser() {
    return [this](uint16_t key) {
      chosen.push_back(key);
      language_store.build_language_block(key);  // as the combo box's change handler does
    };
  }

  // The texts of the boxes shown, in the order they were shown.
  std::vector<std::string> questions() const {
    std::vector<std::string> texts;
    for (const ShownBox &b : boxes) texts.push_back(b.request.text);
    return texts;
  }

  // Defaults to yes; tests set it before each call that may ask.
  int answer = dialog_yes;
  std::vector<uint16_t> chosen;
};

struct NewWrenchCase {
  // `rows_after` is the expected `serno|type` output; `asked` says whether `first_question` is
  // shown, and `result` is the expected return.
  const char *row;  // the devices row before, empty for none
  const char *program;
  const char *letters;
  int answer;
  const char *rows_after;
  bool asked;
  bool result;
};

TEST_F(WrenchLanguageOffer, DecisionTable) {
  // A known wrench whose type has text is left as it is and nothing is asked; a blank or NULL type
  // is replaced with "Q87 200". A wrench already in the program's language is not asked about. Yes
  // or ok choose German, while no or closing the box choose nothing. An empty, "pt" or "deu"
  // program language asks nothing, and "syslanguage" acts as German.
  const NewWrenchCase cases[] = {
      {"insert into devices (serno,type) values (4711,'Q87 old');", "de", "EN", dialog_yes, "4711|Q87 old\n", false,
       false},
      {"insert into devices (serno,type) values (4711,'   ');", "de", "EN", dialog_yes, "4711|Q87 200\n", false, false},
      {"insert into devices (serno,type) values (4711,NULL);", "de", "EN", dialog_yes, "4711|Q87 200\n", false, false},
      {"", "de", "DE", dialog_yes, "4711|Q87 200\n", false, false},
      {"", "de", "EN", dialog_yes, "4711|Q87 200\n", true, true},
      {"", "de", "EN", dialog_ok, "4711|Q87 200\n", true, true},
      {"", "de", "EN", dialog_no, "4711|Q87 200\n", true, false},
      {"", "de", "EN", dialog_delete_event, "4711|Q87 200\n", true, false},
      {"", "", "EN", dialog_yes, "4711|Q87 200\n", false, false},
      {"", "pt", "EN", dialog_yes, "4711|Q87 200\n", false, false},
      {"", "deu", "EN", dialog_yes, "4711|Q87 200\n", false, false},
      {"", "syslanguage", "EN", dialog_yes, "4711|Q87 200\n", true, true},
      {"", "syslanguage", "DE", dialog_yes, "4711|Q87 200\n", false, false},
  };
  for (const NewWrenchCase &c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.program + "/" + c.letters + " answer " + std::to_string(c.answer));
    // Set up through the program's own connection; the sqlite3 tool witnesses what it stored.
    execute_statement(std::string("delete from devices;") + c.row);
    // Resets the boxes, the choices, the built blocks and the answer, so each case stands alone.
    boxes.clear();
    chosen.clear();
    language_store.clear_language_data();
    answer = c.answer;
    const bool pending = check_new_wrench(nullptr, {4711, language_key(c.letters), "Q87 200"}, c.program, chooser());
    EXPECT_EQ(pending, c.result);
    // The trailing "1\n" says that the stored row's date is today.
    EXPECT_EQ(main_sql("select serno, type from devices; select date = date('now') from devices"),
              std::string(c.rows_after) + "1\n");
    EXPECT_EQ(questions(), c.asked ? std::vector<std::string>{first_question} : std::vector<std::string>{});
    EXPECT_EQ(chosen, c.result ? std::vector<uint16_t>{language_key("DE")} : std::vector<uint16_t>{});
    // A block is built exactly when a language is chosen.
    EXPECT_EQ(language_store.built_language_block(language_key("DE")).data.empty(), !c.result);
    EXPECT_EQ(open_database(), "main");
  }
}

// Program language "en" with a German wrench: the key chosen is the one built from the capital
// letters "EN".
TEST_F(WrenchLanguageOffer, OtherProgramLanguagesAreChosenInCapitals) {
  answer = dialog_yes;
  EXPECT_TRUE(check_new_wrench(nullptr, {1, language_key("DE"), "Q87"}, "en", chooser()));
  EXPECT_EQ(chosen, std::vector<uint16_t>{language_key("EN")});
  EXPECT_FALSE(language_store.built_language_block(language_key("EN")).data.empty());
}

// The first call stores 3000000000 and returns false because the answer is no. The second call,
// with the same serial but another language, finds that row, asks nothing and adds no row.
TEST_F(WrenchLanguageOffer, SerialsAboveTwoToTheThirtyOneAreStoredUnsigned) {
  answer = dialog_no;
  EXPECT_FALSE(check_new_wrench(nullptr, {3000000000u, language_key("DE"), "Q87"}, "de", chooser()));
  EXPECT_EQ(main_sql("select serno from devices"), "3000000000\n");
  EXPECT_FALSE(check_new_wrench(nullptr, {3000000000u, language_key("EN"), "Q87"}, "de", chooser()));
  EXPECT_TRUE(boxes.empty()) << "found again: not new";
  EXPECT_EQ(main_sql("select count(*) from devices"), "1\n");
}

// Without the table, one error box shows the SQLite message while "main" is open, the call returns
// false and nothing is chosen.
TEST_F(WrenchLanguageOffer, MissingTableShowsTheDatabaseBoxAndGoesOn) {
  ASSERT_EQ(main_sql("drop table devices;"), "");
  EXPECT_FALSE(check_new_wrench(nullptr, {4711, language_key("EN"), "Q87"}, "de", chooser()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.type, dialog_error);
  EXPECT_NE(boxes[0].request.text.find("no such table: devices"), std::string::npos) << boxes[0].request.text;
  EXPECT_EQ(boxes[0].open_database, "main");
  EXPECT_TRUE(chosen.empty());
}

struct InvalidLanguageCase {
  const char *program;
  int answer;
  bool asked;
  bool result;
};

// "de" and "syslanguage" ask `second_question`, and yes or ok choose German as the built-in
// language; no and cancel choose nothing, and an empty program language asks nothing.
// `builtin_flag` is cleared first, so the last check reflects only this call.
TEST_F(WrenchLanguageOffer, UnlistedLanguageQuestion) {
  const InvalidLanguageCase cases[] = {
      {"de", dialog_yes, true, true},   {"de", dialog_ok, true, true},          {"de", dialog_no, true, false},
      {"de", dialog_cancel, true, false}, {"", dialog_yes, false, false},        {"syslanguage", dialog_yes, true, true},
  };
  for (const InvalidLanguageCase &c : cases) {
    SCOPED_TRACE(std::string(c.program) + " answer " + std::to_string(c.answer));
    boxes.clear();
    chosen.clear();
    language_store.builtin_flag = false;
    answer = c.answer;
    EXPECT_EQ(ask_invalid_language(nullptr, c.program, chooser()), c.result);
    EXPECT_EQ(questions(), c.asked ? std::vector<std::string>{second_question} : std::vector<std::string>{});
    EXPECT_EQ(chosen, c.result ? std::vector<uint16_t>{language_key("DE")} : std::vector<uint16_t>{});
    EXPECT_EQ(language_store.builtin_language_selected(), c.result) << "German goes out built in";
  }
}

}  // namespace
