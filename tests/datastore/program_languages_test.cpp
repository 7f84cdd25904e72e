// The program language list from the language database, what "System default" stands for, the
// stored choice, and whether the wrench's language is known.

#include "datastore/program_languages.h"

#include "datastore/language_test_db.h"
#include "Hooks/i18n.h"
#include "Misc/repeat_log.h"

#include <gtest/gtest.h>

#include <fstream>

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Tests init_languages, which reads the language table into program_languages with a "System
// default" entry that shows the locale and the default it maps to, and sets default_language from
// the locale. Also tests the stored choice read from and written to global_settings for user 7,
// the switch of the messages locale so gettext follows LANGUAGE, and is_known_language against
// broken databases. The fixture's rows are replaced in SetUp so that names, NULLs and empty
// mappings are all covered. init captures output, after forgetting repeated-log state, so that
// each call prints as a fresh process would.
std::vector<std::string> program_keys() {
  std::vector<std::string> keys;
  for (const auto &entry : program_languages) keys.push_back(entry.first);
  return keys;
}

class ProgramLanguages : public LanguageTestDb {
 protected:
  // Replaces the fixture rows: XX has no name, FR has a NULL mapping and IT has an empty one, so
  // each filter shows in the lists.
  void SetUp() override {
    LanguageTestDb::SetUp();
    // A name without a row sorts first: it must not end the list.
    ASSERT_EQ(language_sql("delete from language;"
                           "insert into language values ('XX', NULL, 'xx'), ('DE', 'Deutsch', 'de'),"
                           " ('EN', 'English', 'en'), ('TR', 'Türkçe', 'tr'), ('FR', 'Français', NULL),"
                           " ('IT', 'Italiano', '');"),
              "");
  }
  // A start of the program in `locale`: its lines as a fresh process tells them.
  bool init(const std::string &locale, std::string *out = nullptr) {
    // Forgets the lines already logged, so lines printed once per process appear again for each
    // init.
    repeat_forget_all(program_budget());
    ::testing::internal::CaptureStdout();
    const bool ok = init_languages(locale);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return ok;
  }
};

TEST_F(ProgramLanguages, LocaleNamesAndTheirSystemDefault) {
  struct Case { const char *locale, *default_language, *entry; };
  const Case cases[] = {
      {"de_DE.UTF-8", "de", "System default (de_DE.UTF-8:de)"},
      {"tr_TR.UTF-8", "tr", "System default (tr_TR.UTF-8:tr)"},
      {"C", "", "System default (C:)"},
      {"German_Germany.1252", "", "System default (German_Germany.1252:)"},  // Windows names map nothing
      {"fr_FR.UTF-8", "", "System default (fr_FR.UTF-8:)"},                // fr has no win32_map
  };
  // Only de and tr have both a name and a mapping, so only they give a default_language; C and
  // Windows-style names give "".
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale);
    std::string out;
    EXPECT_TRUE(init(c.locale, &out));
    EXPECT_EQ(default_language, c.default_language);
    EXPECT_EQ(program_languages[system_language_key], c.entry);
    // The listed keys are de, en and tr plus syslanguage; XX, FR and IT are not listed.
    EXPECT_EQ(program_keys(), (std::vector<std::string>{"de", "en", "syslanguage", "tr"}));
    EXPECT_EQ(program_languages["tr"], "Türkçe");
    // The three languages with a non-empty mapping.
    EXPECT_EQ(locale_languages.size(), 3u);
    // Every row with a name is echoed in lowercase, including fr and it, which are not listed.
    EXPECT_EQ(out, "get LOCALE:" + std::string(c.locale) +
                       "\nsystem languages:de\nsystem languages:en\nsystem languages:fr\n"
                       "system languages:it\nsystem languages:tr\n");
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(open_database(), "main");
}

// With a missing file, init still succeeds but lists nothing, and default_language comes from the
// locale alone.
TEST_F(ProgramLanguages, UnusableDatabase) {
  language_database_file = dir + "/missing/norvane_i18n.db";
  EXPECT_TRUE(init("de_DE.UTF-8"));
  EXPECT_TRUE(program_languages.empty()) << "not even System default";
  EXPECT_EQ(default_language, "de") << "the locale's own part";
  EXPECT_EQ(boxes.size(), 1u) << "the file was not found";

  boxes.clear();
  language_database_file = dir + "/empty.db";
  std::ofstream(language_database_file).flush();
  // An empty file gives a query error, so init reports failure and shows one database error box.
  EXPECT_FALSE(init("de_DE.UTF-8"));
  EXPECT_TRUE(program_languages.empty());
  EXPECT_EQ(default_language, "de");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].open_database, "main");
  EXPECT_EQ(boxes[0].request.text.substr(0, 16), "DB-Error Code:1\n");
  EXPECT_EQ(open_database(), "main");
}

TEST_F(ProgramLanguages, TheMessagesLocaleIsRead) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  ASSERT_NE(std::setlocale(LC_MESSAGES, "de_DE.UTF-8"), nullptr) << "the German locale is missing";
  // With LC_MESSAGES set apart from the other categories, LC_ALL reports a composite name.
  ASSERT_NE(std::string(std::setlocale(LC_ALL, nullptr)).find('='), std::string::npos) << "a composite name";
  // The name is read from the messages category, not from the composite LC_ALL string.
  EXPECT_EQ(messages_locale_name(), "de_DE.UTF-8");
  ::testing::internal::CaptureStdout();
  init_languages();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(default_language, "de");
  EXPECT_EQ(messages_locale_name(), "de_DE.UTF-8");

  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  ::testing::internal::CaptureStdout();
  init_languages();
  EXPECT_EQ(::testing::internal::GetCapturedStdout().substr(0, 13), "get LOCALE:C\n");
  EXPECT_EQ(program_languages[system_language_key], "System default (C:)") << "the name shown stays C";
  // Under C, init switches LC_MESSAGES to C.UTF-8, while the entry shown still names C.
  EXPECT_EQ(messages_locale_name(), "C.UTF-8") << "gettext would ignore LANGUAGE under C";
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "only the messages category changes";
  // Restores the plain C locale for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

// Started under LANG=C, German chosen: the built catalog translates.
TEST_F(ProgramLanguages, BuiltCatalogTranslatesUnderThePlainLocale) {
  const char *bin = std::getenv("NORVANE_BINARY_DIR");
  ASSERT_NE(bin, nullptr);
  // Binds the domain to the catalog built into the run directory.
  bindtextdomain("norvane", (std::string(bin) + "/run/share/locale").c_str());
  bind_textdomain_codeset("norvane", "UTF-8");
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  set_ui_language("de");
  // Before init, the messages category is still C, so the German choice has no effect.
  EXPECT_STREQ(norvane_tr("System default"), "System default") << "gettext ignores LANGUAGE under C";

  ::testing::internal::CaptureStdout();
  init_languages();
  ::testing::internal::GetCapturedStdout();
  // After init switches the messages locale, the same text comes back from the German catalog.
  EXPECT_EQ(program_languages[system_language_key], "Systemstandard (C:)");
  EXPECT_STREQ(norvane_tr("Please restart the program due to changed language"),
               "Bitte starten Sie das Programm neu, damit die geänderte Sprache gilt.");
  // Choosing en makes the message ids themselves the text again.
  set_ui_language("en");
  EXPECT_STREQ(norvane_tr("System default"), "System default");
  std::setlocale(LC_ALL, "C");
}

// An empty setting means System default, not applied; "syslanguage" applies default_language,
// which is de here; a code applies itself.
TEST_F(ProgramLanguages, StoredChoice) {
  init("de_DE.UTF-8");
  struct Case { const char *setting, *active; bool apply; const char *language; };
  const Case cases[] = {
      {"", "syslanguage", false, ""},
      {"syslanguage", "syslanguage", true, "de"},
      {"fr", "fr", true, "fr"},
  };
  for (const Case &c : cases) {
    const ProgramLanguageChoice choice = program_language_choice(c.setting);
    EXPECT_EQ(choice.active_key, c.active) << c.setting;
    EXPECT_EQ(choice.apply, c.apply) << c.setting;
    EXPECT_EQ(choice.language, c.language) << c.setting;
  }
  EXPECT_EQ(program_language_setting(), "");
  // A row for user 7, which SetUp set as the current user, with program 'corvanteril' and name
  // 'lang'.
  ASSERT_EQ(main_sql("insert into global_settings values (7, 'corvanteril', 'lang', 'en')"), "");
  EXPECT_EQ(program_language_setting(), "en");
}

TEST_F(ProgramLanguages, ChosenLanguageIsStoredAppliedAndAnnounced) {
  init("de_DE.UTF-8");
  for (const char *code : {"en", "syslanguage"}) {
    SCOPED_TRACE(code);
    boxes.clear();
    ::testing::internal::CaptureStdout();
    // Each choice is stored for the current user, printed, and followed by one info box asking for
    // a restart.
    program_language_chosen(nullptr, code);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "set lang to :" + std::string(code) + "\n");
    EXPECT_EQ(main_sql("select userid, wert from global_settings where program='corvanteril' and name='lang'"),
              "7|" + std::string(code) + "\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.type, dialog_info);
    EXPECT_EQ(boxes[0].request.text, "Please restart the program due to changed language");
  }
  // The last choice was syslanguage, so LANGUAGE holds default_language.
  EXPECT_STREQ(std::getenv("LANGUAGE"), "de") << "System default stands for default_language";
}

TEST_F(ProgramLanguages, KnownLanguages) {
  // A code whose row has no name is not known.
  ASSERT_EQ(language_sql("insert into language values ('DK', NULL, 'da')"), "");
  struct Case { const char *code; bool known; };
  for (const Case &c : {Case{"DE", true}, Case{"de", false}, Case{"DK", false}, Case{"PT", false},
                        Case{"D'", false}, Case{"", false}}) {
    EXPECT_EQ(is_known_language(c.code), c.known) << c.code;
    EXPECT_EQ(open_database(), "main");
  }
  // Seven rows remain, so the quote in "D'" changed no rows.
  EXPECT_EQ(language_sql("select count(*) from language"), "7\n");
  ASSERT_EQ(language_sql("update language set lang=NULL where lkz='DE'"), "");
  EXPECT_FALSE(is_known_language("DE")) << "a row without a name is no known language";

  struct Broken { const char *what; std::string file; size_t boxes; };
  // An empty file only prints a line, while a missing directory shows a box; both answer false.
  const Broken broken[] = {{"empty file", dir + "/empty.db", 0}, {"missing directory", dir + "/missing/x.db", 1}};
  std::ofstream(dir + "/empty.db").flush();
  for (const Broken &b : broken) {
    SCOPED_TRACE(b.what);
    language_database_file = b.file;
    boxes.clear();
    ::testing::internal::CaptureStdout();
    bool known = true;
    // A failed lookup must return false rather than throw, and it must leave the connection on
    // main.
    EXPECT_NO_THROW(known = is_known_language("DE"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(known);
    EXPECT_EQ(open_database(), "main");
    EXPECT_EQ(boxes.size(), b.boxes);
    if (!b.boxes) {
      EXPECT_EQ(out.substr(0, 21), "is_known_language DE:") << out;
    }
  }
}

}  // namespace
