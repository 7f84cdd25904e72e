/*
 * Drives TextComposition and compose_text through tables. A format with numbered %N placeholders
 * is filled by chained arg calls, and str() returns the finished text. The tables cover escaping
 * with %%, reordered and repeated placeholders, and empty, null and surplus arguments. They also
 * check that text classes go in as their bytes, and that numbers stay unlocalised under a German
 * locale.
 */
#include "Misc/TextComposition.h"

#include "german_locale.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// One row: a format, a callback that adds the arguments to the composer, and the text str() must
// then return.
struct ComposeCase {
  const char *format;
  std::function<void(TextComposition &)> add;
  std::string expected;
};

// Rules the table pins down. %% becomes a single %, and a trailing % or a % before a non-digit
// stays as it is. A number with no argument, such as %3 or %0, leaves nothing, and surplus
// arguments are ignored. An empty argument takes no number, so "b" fills %2. A substituted
// argument is not scanned again, so "%2 stays" survives.
TEST(TextComposition, Table) {
  const char *null_text = nullptr;
  const std::vector<ComposeCase> cases = {
      {"%1 of %2", [](TextComposition &t) { t.arg(3).arg(7); }, "3 of 7"},
      {"%2 before %1", [](TextComposition &t) { t.arg("a").arg("b"); }, "b before a"},
      {"%1 and again %1", [](TextComposition &t) { t.arg("x"); }, "x and again x"},
      {"100%% done, %1", [](TextComposition &t) { t.arg(std::string("ok")); }, "100% done, ok"},
      {"%%1 stays", [](TextComposition &t) { t.arg("x"); }, "%1 stays"},
      {"100%", [](TextComposition &t) { t.arg("x"); }, "100%"},
      {"%d and %1", [](TextComposition &t) { t.arg("x"); }, "%d and x"},
      // An empty argument does not take a number.
      {"%1%2", [](TextComposition &t) { t.arg("a").arg("").arg("b"); }, "ab"},
      {"%3 only", [](TextComposition &t) { t.arg("a"); }, " only"},
      {"%1 %10",
       [](TextComposition &t) {
         // Ten arguments a..j make %10 the tenth, so "%1 %10" reads two digits rather than %1
         // followed by 0, giving "a j".
         for (char c = 'a'; c <= 'j'; ++c) t.arg(c);
       },
       "a j"},
      {"%0x%1", [](TextComposition &t) { t.arg("y"); }, "xy"},
      {"%1", [](TextComposition &t) { t.arg("a").arg("extra"); }, "a"},
      {"no placeholders, 50%% off", [](TextComposition &) {}, "no placeholders, 50% off"},
      {"", [](TextComposition &t) { t.arg("a"); }, ""},
      // A null C string stops the composition: it and everything after fill nothing.
      {"%1|%2|%3", [null_text](TextComposition &t) { t.arg("a").arg(null_text).arg("b"); }, "a||"},
      {"%1 %2 %3", [](TextComposition &t) { t.arg(2.5).arg(-1234567).arg(1e-5); }, "2.5 -1234567 1e-05"},
      {"[%1]", [](TextComposition &t) { t.arg(std::string("%2 stays")).arg("z"); }, "[%2 stays]"},
  };
  for (const auto &c : cases) {
    TextComposition t(c.format);
    c.add(t);
    // The format goes into the failure message so a failing row can be told apart.
    EXPECT_EQ(t.str(), c.expected) << "format \"" << c.format << '"';
  }
}

// compose_text fills one or two arguments in one call. A placeholder with no argument, or a null C
// string, leaves nothing in its place.
TEST(TextComposition, OneCallForms) {
  const char *null_text = nullptr;
  EXPECT_EQ(compose_text("Serial %1", "Q87-1"), "Serial Q87-1");
  EXPECT_EQ(compose_text("Serial %1", null_text), "Serial ");
  EXPECT_EQ(compose_text("%2 / %1", std::string("a")), " / a");
  EXPECT_EQ(compose_text("%2 / %1", std::string("a"), std::string("b")), "b / a");
}

// A text class whose own stream output differs from its bytes, as Glib::ustring's converts to the
// locale's character set, which "C" cannot hold: the composer takes the UTF-8 bytes.
struct LocaleText {
  std::string bytes;
  // The conversion yields the raw bytes, while operator<< below prints "?". A result that contains
  // the bytes therefore shows the composer used the conversion, not the stream.
  operator std::string() const { return bytes; }
};
[[maybe_unused]] std::ostream &operator<<(std::ostream &os, const LocaleText &) { return os << "?"; }

TEST(TextComposition, TextClassesGoInAsTheirBytes) {
  // The escaped bytes must come out unchanged, ahead of the rest of the format.
  EXPECT_EQ(TextComposition("%1 Nm").arg(LocaleText{"Drehmoment \xC2\xB0"}).str(), "Drehmoment \xC2\xB0 Nm");
}

using TextCompositionGerman = GermanLocale;

// Under the GermanLocale fixture, 1234567 gets no grouping and 2.5 keeps its point.
TEST_F(TextCompositionGerman, NumbersAreNotLocalised) {
  EXPECT_EQ(TextComposition("%1 / %2").arg(1234567).arg(2.5).str(), "1234567 / 2.5");
}

}  // namespace
