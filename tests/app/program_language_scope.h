// The program's texts in one language while the object lives, chosen as the program's start chooses
// them: the run directory's catalogs bound, the whole locale set (as LC_ALL sets it), then the
// language database and the stored setting applied. Everything it changes is put back afterwards, so
// the tests after it see the untranslated texts again. Make it after the main database is open, in a
// working directory that holds the language database (window_work_dir.h).
#ifndef NORVANE_TESTS_APP_PROGRAM_LANGUAGE_SCOPE_H
#define NORVANE_TESTS_APP_PROGRAM_LANGUAGE_SCOPE_H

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
#include <utility>
#include <vector>

class ProgramLanguageScope {
 public:
  explicit ProgramLanguageScope(const std::string &locale) {
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    EXPECT_NE(bin, nullptr);
    const std::string catalogs = std::string(bin ? bin : ".") + "/run/share/locale";
    for (const char *domain : {"norvane", "Ardelnix_Widgets"}) {
      const char *before = bindtextdomain(domain, nullptr);
      domains_.emplace_back(domain, before ? before : "");
      bindtextdomain(domain, catalogs.c_str());
      bind_textdomain_codeset(domain, "UTF-8");
    }
    if (const char *language = std::getenv("LANGUAGE")) language_ = std::string(language);
    locale_ = std::setlocale(LC_ALL, nullptr);
    EXPECT_NE(std::setlocale(LC_ALL, locale.c_str()), nullptr) << "the locale " << locale << " is missing";
    testing::internal::CaptureStdout();
    apply_program_language();
    testing::internal::GetCapturedStdout();
  }
  ~ProgramLanguageScope() {
    std::setlocale(LC_ALL, locale_.c_str());
    set_ui_language(language_.value_or(""));
    if (!language_) unsetenv("LANGUAGE");
    for (const auto &[domain, directory] : domains_) bindtextdomain(domain.c_str(), directory.c_str());
    default_language = default_language_;
    program_languages = program_languages_;
    locale_languages = locale_languages_;
  }
  ProgramLanguageScope(const ProgramLanguageScope &) = delete;
  ProgramLanguageScope &operator=(const ProgramLanguageScope &) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> domains_;
  std::optional<std::string> language_;
  std::string locale_;
  const std::string default_language_ = default_language;
  const std::map<std::string, std::string> program_languages_ = program_languages;
  const std::map<std::string, std::string> locale_languages_ = locale_languages;
};

#endif
