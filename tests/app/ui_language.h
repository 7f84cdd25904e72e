// The program language of a test: what gettext reads (LANGUAGE, the locale, where the program's three
// text domains are bound) and the program's language lists are kept when the object is made and put
// back when it goes, so that a test program passes in any order. UiLanguage makes German or English
// the language of the object's lifetime; ProgramLanguageScope chooses it as the program's start does.
// Both read the catalogs from the run directory the build lays out.
#ifndef NORVANE_TESTS_APP_UI_LANGUAGE_H
#define NORVANE_TESTS_APP_UI_LANGUAGE_H

#include "app/program_start.h"
#include "datastore/program_languages.h"
#include "platform/environment.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class SavedLanguage {
 public:
  SavedLanguage() {
    if (const char *language = std::getenv("LANGUAGE")) language_ = language;
    locale_ = std::setlocale(LC_ALL, nullptr);
    for (const char *domain : domains) {
      const char *bound = bindtextdomain(domain, nullptr);
      bindings_.push_back(bound ? bound : "");
    }
  }
  ~SavedLanguage() {
    for (size_t d = 0; d < bindings_.size(); ++d) bindtextdomain(domains[d], bindings_[d].c_str());
    std::setlocale(LC_ALL, locale_.c_str());
    set_ui_language(language_.value_or(""));  // also tells gettext to forget what it looked up
    if (!language_) unsetenv("LANGUAGE");
    default_language = default_language_;
    program_languages = program_languages_;
    locale_languages = locale_languages_;
  }
  SavedLanguage(const SavedLanguage &) = delete;
  SavedLanguage &operator=(const SavedLanguage &) = delete;

  static constexpr const char *domains[] = {"norvane", "Ardelnix_Widgets", "Ardelnix_Base"};

 protected:
  // The run directory's catalogs for every domain.
  static void bind_run_catalogs() {
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    EXPECT_NE(bin, nullptr);
    const std::string catalogs = std::string(bin ? bin : ".") + "/run/share/locale";
    for (const char *domain : domains) {
      bindtextdomain(domain, catalogs.c_str());
      bind_textdomain_codeset(domain, "UTF-8");
    }
  }

 private:
  std::optional<std::string> language_;
  std::string locale_;
  std::vector<std::string> bindings_;
  const std::string default_language_ = default_language;
  const std::map<std::string, std::string> program_languages_ = program_languages;
  const std::map<std::string, std::string> locale_languages_ = locale_languages;
};

class UiLanguage : public SavedLanguage {
 public:
  explicit UiLanguage(bool german) {
    bind_run_catalogs();
    EXPECT_NE(std::setlocale(LC_MESSAGES, german ? "de_DE.UTF-8" : "C"), nullptr) << "the German locale is missing";
    set_ui_language(german ? "de" : "en");
  }
};

// The whole locale set (as LC_ALL sets it), then the language database and the stored setting
// applied. Make it after the main database is open, in a working directory that holds the language
// database (window_work_dir.h).
class ProgramLanguageScope : public SavedLanguage {
 public:
  explicit ProgramLanguageScope(const std::string &locale) {
    bind_run_catalogs();
    EXPECT_NE(std::setlocale(LC_ALL, locale.c_str()), nullptr) << "the locale " << locale << " is missing";
    testing::internal::CaptureStdout();
    apply_program_language();
    testing::internal::GetCapturedStdout();
  }
};

}  // namespace

#endif
