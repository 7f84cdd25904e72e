/*
 * Checks the fixed-point numbers: fixedpoint_text writes a scaled integer with a count of
 * decimals, optional dropping of trailing zeros, a width, a thousands separator and a decimal
 * point, and fixedpoint_parse reads such text back into a scaled_decimal holding the value and its
 * decimals, throwing overflow_error or invalid_argument. The fixedpoint<N> template keeps N
 * decimals and goes through the same text and parse forms. A lost digit is reported on standard
 * error through the repeat log, which StderrCapture resets so that each case sees its first
 * report.
 */
#include "fixedpoint.h"

#include "Misc/repeat_log.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// One row of fixedpoint_text: the scaled value, its decimals, whether trailing zeros go, the width
// and the separators, then the text expected.
struct FixedTextCase {
  std::int32_t value;
  int decimals;
  bool strip;
  int width;
  const char *thousands, *point;
  std::string expected;
};

// For 1234567 with 2 decimals, "." grouping and "," point, the integer part 12345 is grouped as
// 12.345 and the fraction 67 follows: "12.345,67"; a null thousands separator groups nothing, like
// "". INT32_MIN is written in full, with no overflow of its magnitude.
TEST(Fixedpoint, TextTable) {
  const std::vector<FixedTextCase> cases = {
      {12345, 2, false, 0, "", ".", "123.45"},
      {1234567, 2, false, 0, ".", ",", "12.345,67"},
      {1234567, 2, false, 0, nullptr, ".", "12345.67"},
      {12300, 3, true, 0, "", ".", "12.3"},
      {12000, 3, true, 0, "", ".", "12"},
      {0, 3, true, 0, "", ".", "0"},
      {0, 2, false, 0, "", ".", "0.00"},
      {-5, 2, false, 0, "", ".", "-0.05"},
      {5, 2, false, 0, "", ".", "0.05"},
      {-120, 2, true, 0, "", ".", "-1.2"},
      {1234, 0, true, 0, ".", ",", "1.234"},
      // A width counts the sign; the fill stands between the sign and the digits.
      {5, 2, false, 6, "", ".", "  0.05"},
      {-5, 2, false, 7, "", ".", "-  0.05"},
      {-5, 2, false, 2, "", ".", "-0.05"},
      {INT32_MIN, 0, false, 0, ".", ",", "-2.147.483.648"},
      {INT32_MIN, 3, false, 0, ".", ",", "-2.147.483,648"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(fixedpoint_text(c.value, c.decimals, c.strip, c.width, c.thousands, c.point), c.expected)
        << c.value << " with " << c.decimals << " decimals";
  // The fill argument has no effect.
  EXPECT_EQ(fixedpoint_text(5, 2, false, 6, "", ".", '*'), "  0.05");
}

// The unsigned and 64-bit forms write their full ranges, from INT64_MIN to UINT64_MAX.
TEST(Fixedpoint, WiderForms) {
  EXPECT_EQ(fixedpoint_text(std::uint32_t(4294967295u), 2, false, 0, ".", ","), "42.949.672,95");
  EXPECT_EQ(fixedpoint_text(std::int64_t(-123456789012), 3, false, 0, ".", ","), "-123.456.789,012");
  EXPECT_EQ(fixedpoint_text(std::int64_t(INT64_MIN), 0, false, 0, "", "."), "-9223372036854775808");
  EXPECT_EQ(fixedpoint_text(std::uint64_t(UINT64_MAX), 0, false, 0, "", "."), "18446744073709551615");
  EXPECT_EQ(fixedpoint_text(std::uint64_t(1500), 3, true, 0, "", "."), "1.5");
}

TEST(Fixedpoint, TemplateForm) {
  const auto torque = fixedpoint<2>::from_scaled(1234567);
  EXPECT_EQ(torque.text(".", ","), "12.345,67");
  EXPECT_EQ(fixedpoint<1>::from_scaled(5).text(), "0.5");
  // Width 6 counts the sign: "-" plus "0.05" is 5 bytes, so one space of fill stands after the
  // sign.
  EXPECT_EQ(fixedpoint<2>::from_scaled(-5).text("", ".", 6), "- 0.05");
  EXPECT_DOUBLE_EQ(fixedpoint<2>::from_scaled(12345).as_double(), 123.45);
  EXPECT_DOUBLE_EQ(fixedpoint<3>::from_scaled(-5).as_double(), -0.005);
  EXPECT_TRUE(fixedpoint<2>::from_scaled(1) < fixedpoint<2>::from_scaled(2));
  // A default-constructed value equals the scaled zero.
  EXPECT_EQ(fixedpoint<2>(), fixedpoint<2>::from_scaled(0));
}

// Collects what goes to standard error while it lives, the program's logs as in a fresh process:
// the first line of a kind is told, its repeats are counted for later.
class StderrCapture {
  std::string text_;
  // GetCapturedStderr is called only once; the destructor calls text() so that a capture the test
  // never read still ends before the next one starts.
  bool capturing_ = true;

 public:
  StderrCapture() {
    // Forgets every repeat count, so a report already printed by an earlier case prints again
    // here.
    repeat_forget_all(program_budget());
    testing::internal::CaptureStderr();
  }
  ~StderrCapture() { text(); }
  const std::string &text() {
    if (capturing_) text_ = testing::internal::GetCapturedStderr();
    capturing_ = false;
    return text_;
  }
};

enum class Outcome { value, overflow, invalid };

struct ParseCase {
  const char *text, *thousands, *point;
  Outcome outcome;
  std::int32_t value;
  int decimals;
  // Only whether this is above zero is checked: then one report line is expected, else none.
  int precision_lines;
};

// " 1.234,5" with "." grouping and "," point gives 12345 with 1 decimal; a minus after the digits
// or between them makes the value negative. "21474836.475" keeps 214748364 with 1 decimal and
// reports the lost "75", while "21474836.400" drops only zeros and reports nothing.
TEST(Fixedpoint, ParseTable) {
  const std::vector<ParseCase> cases = {
      {" 1.234,5", ".", ",", Outcome::value, 12345, 1, 0},
      {"12-", "", ".", Outcome::value, -12, 0, 0},
      {"1-2", "", ".", Outcome::value, -12, 0, 0},
      {"0.12", "", ".", Outcome::value, 12, 2, 0},
      {"0.12", nullptr, nullptr, Outcome::invalid, 0, 0, 0},
      {"", "", ".", Outcome::value, 0, 0, 0},
      {"214748364", "", ".", Outcome::value, 214748364, 0, 0},
      {"-21474836.4", "", ".", Outcome::value, -214748364, 1, 0},
      {"2147483650", "", ".", Outcome::overflow, 0, 0, 0},
      {"2147483640", "", ".", Outcome::overflow, 0, 0, 0},
      {"21474836.475", "", ".", Outcome::value, 214748364, 1, 2},
      {"21474836.400", "", ".", Outcome::value, 214748364, 1, 0},
      // Text from outside (a database cell) that is no fixed-point number is refused, not fatal.
      {"1e5", "", ".", Outcome::invalid, 0, 0, 0},
      {"1e-05", "", ".", Outcome::invalid, 0, 0, 0},
      {"abc", "", ".", Outcome::invalid, 0, 0, 0},
      {"+1", "", ".", Outcome::invalid, 0, 0, 0},
      {"1,5", "", ".", Outcome::invalid, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    StderrCapture err;
    switch (c.outcome) {
      case Outcome::value: {
        scaled_decimal r = fixedpoint_parse(c.text, c.thousands, c.point);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.decimals, c.decimals);
        break;
      }
      case Outcome::overflow:
        EXPECT_THROW(fixedpoint_parse(c.text, c.thousands, c.point), std::overflow_error);
        break;
      case Outcome::invalid:
        try {
          fixedpoint_parse(c.text, c.thousands, c.point);
          ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument &e) {
          // The message of a refusal is the refused text itself.
          EXPECT_EQ(std::string(e.what()), c.text);
        }
        break;
    }
    // Told once; a repeat is counted.
    EXPECT_EQ(err.text(), c.precision_lines > 0 ? "precision lost parsing " + std::string(c.text) + "\n" : "");
  }
}

// The parsed value is scaled to the type's decimals: "1.5" with 2 decimals is 150, and
// "21474836.4" with 3 would be 21474836400, beyond int32, so it throws.
TEST(Fixedpoint, ParseToTheTypesDecimals) {
  EXPECT_EQ(fixedpoint<2>::parse("1.5").scaled(), 150);
  EXPECT_EQ(fixedpoint<2>::parse("-0.05").scaled(), -5);
  EXPECT_EQ(fixedpoint<0>::parse("1.234", ".", ",").scaled(), 1234);
  EXPECT_EQ(fixedpoint<2>::parse("21474836.4").scaled(), 2147483640);
  EXPECT_THROW(fixedpoint<3>::parse("21474836.4"), std::overflow_error);
  EXPECT_THROW(fixedpoint<3>::parse("-21474836.4"), std::overflow_error);
  {
    StderrCapture err;
    // Only a zero is dropped, so nothing is reported.
    EXPECT_EQ(fixedpoint<1>::parse("1.20").scaled(), 12);
    EXPECT_EQ(err.text(), "");
  }
  {
    StderrCapture err;
    // -1.25 with 1 decimal gives -12, not -13, and the lost 5 is reported.
    EXPECT_EQ(fixedpoint<1>::parse("-1.25").scaled(), -12);  // cut toward zero
    EXPECT_EQ(err.text(), "precision lost parsing -1.25\n");
  }
}

}  // namespace
