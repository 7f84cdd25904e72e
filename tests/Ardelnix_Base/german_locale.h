#ifndef NORVANE_TESTS_GERMAN_LOCALE_H
#define NORVANE_TESTS_GERMAN_LOCALE_H

// Puts the process under a German locale (C library and C++ global locale) for one test, where
// the decimal point is "," and thousands are grouped with ".". Restores "C" afterwards.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <stdexcept>

class GermanLocale : public ::testing::Test {
 protected:
  static constexpr const char *name = "de_DE.UTF-8";

  void SetUp() override {
    if (!std::setlocale(LC_ALL, name))
      FAIL() << "locale " << name << " is missing; create it with: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
    try {
      std::locale::global(std::locale(name));
    } catch (const std::runtime_error &e) {
      FAIL() << "C++ locale " << name << " unusable: " << e.what();
    }
    // Prove that the locale really changes number texts, or the test would show nothing.
    std::ostringstream os;
    os << 2.5;
    ASSERT_EQ(os.str(), "2,5");
  }

  void TearDown() override {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
};

#endif
