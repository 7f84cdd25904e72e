// The program language of a test: what gettext reads (LANGUAGE, the messages locale, where the
// program's two text domains are bound) is kept when the object is made and put back when it goes,
// so that a test program passes in any order. UiLanguage also makes German or English the language
// of the object's lifetime, the catalogs read from the run directory the build lays out.
#ifndef NORVANE_TESTS_APP_UI_LANGUAGE_H
#define NORVANE_TESTS_APP_UI_LANGUAGE_H

#include "platform/environment.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

class SavedLanguage {
 public:
  SavedLanguage() {
    if (const char *language = std::getenv("LANGUAGE")) language_ = language;
    locale_ = std::setlocale(LC_MESSAGES, nullptr);
    for (const char *domain : domains) bindings_.push_back(bindtextdomain(domain, nullptr));
  }
  ~SavedLanguage() {
    for (size_t d = 0; d < bindings_.size(); ++d) bindtextdomain(domains[d], bindings_[d].c_str());
    std::setlocale(LC_MESSAGES, locale_.c_str());
    set_ui_language(language_.value_or(""));  // also tells gettext to forget what it looked up
    if (!language_) unsetenv("LANGUAGE");
  }
  SavedLanguage(const SavedLanguage &) = delete;
  SavedLanguage &operator=(const SavedLanguage &) = delete;

  static constexpr const char *domains[] = {"norvane", "Ardelnix_Widgets"};

 private:
  std::optional<std::string> language_;
  std::string locale_;
  std::vector<std::string> bindings_;
};

class UiLanguage : public SavedLanguage {
 public:
  explicit UiLanguage(bool german) {
    const char *bin = std::getenv("NORVANE_BINARY_DIR");
    EXPECT_NE(bin, nullptr);
    const std::string catalogs = std::string(bin ? bin : ".") + "/run/share/locale";
    for (const char *domain : domains) {
      bindtextdomain(domain, catalogs.c_str());
      bind_textdomain_codeset(domain, "UTF-8");
    }
    EXPECT_NE(std::setlocale(LC_MESSAGES, german ? "de_DE.UTF-8" : "C"), nullptr) << "the German locale is missing";
    set_ui_language(german ? "de" : "en");
  }
};

}  // namespace

#endif
