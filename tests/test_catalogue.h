// A catalogue of the "norvane" domain compiled by msgfmt from a few pairs, bound under a German
// locale for the lifetime of the object; afterwards the texts are untranslated again.
#ifndef NORVANE_TESTS_TEST_CATALOGUE_H
#define NORVANE_TESTS_TEST_CATALOGUE_H

#include "temp_dir.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class TestCatalogue {
 public:
  // Fails the running test when msgfmt or the German locale is missing.
  explicit TestCatalogue(const std::vector<std::pair<std::string, std::string>> &pairs) {
    if (dir_.empty()) return;
    std::filesystem::create_directories(dir_ + "/de/LC_MESSAGES");
    std::ofstream po(dir_ + "/norvane.po");
    po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    for (const auto &pair : pairs) po << "\nmsgid \"" << escaped(pair.first) << "\"\nmsgstr \"" << escaped(pair.second) << "\"\n";
    po.close();
    const std::string command = "msgfmt -o " + dir_ + "/de/LC_MESSAGES/norvane.mo " + dir_ + "/norvane.po";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_NE(std::setlocale(LC_MESSAGES, "de_DE.UTF-8"), nullptr) << "the German locale is missing";
    bindtextdomain("norvane", dir_.c_str());
    bind_textdomain_codeset("norvane", "UTF-8");
  }
  ~TestCatalogue() {
    std::setlocale(LC_MESSAGES, "C");
    bindtextdomain("norvane", "/nonexistent");
  }
  TestCatalogue(const TestCatalogue &) = delete;
  TestCatalogue &operator=(const TestCatalogue &) = delete;

 private:
  static std::string escaped(const std::string &text) {
    std::string out;
    for (char c : text) {
      if (c == '\n')
        out += "\\n";
      else if (c == '\t')
        out += "\\t";
      else if (c == '"' || c == '\\')
        out += std::string("\\") + c;
      else
        out += c;
    }
    return out;
  }
  const TempDir temp_;
  const std::string dir_ = temp_.path;
};

}  // namespace

#endif
