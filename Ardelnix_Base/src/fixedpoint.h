#ifndef ARDELNIX_FIXEDPOINT_H
#define ARDELNIX_FIXEDPOINT_H

// Decimal fixed-point numbers: an integer counting units of 10^-N.

#include <cstdint>
#include <string>

// A scaled value together with its number of decimals (12345 with 2 decimals is 123.45).
struct scaled_decimal {
  std::int32_t value;
  int decimals;
};

// Text of a scaled value: "-" for negative values (a width then counts the sign), trailing zeros
// of the decimals removed when `strip` is set, digits laid out by number_text() with blanks as
// fill. The last argument is accepted for compatibility and has no effect.
//   fixedpoint_text(1234567, 2, false, 0, ".", ",") == "12.345,67"
std::string fixedpoint_text(std::int32_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char unused_fill = ' ');
std::string fixedpoint_text(std::uint32_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char unused_fill = ' ');
std::string fixedpoint_text(std::int64_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char unused_fill = ' ');
std::string fixedpoint_text(std::uint64_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char unused_fill = ' ');

// Parses a number written with the given separators (either may be empty or null). Blanks are
// ignored, a "-" anywhere makes the number negative.
// Throws std::overflow_error when the integer part reaches the 32-bit limit, and
// std::invalid_argument (carrying the text) for any other character. Decimals beyond the
// 32-bit precision are dropped with the line "precision lost parsing <text>" on standard error
// for each dropped digit that is not 0.
scaled_decimal fixedpoint_parse(const std::string &text, const char *thousands, const char *point);

double fixedpoint_double(std::int64_t value, int decimals);

// 10 to the power of decimals (0..18): the scaled value of one whole unit.
std::int64_t fixedpoint_unit(int decimals);

template <int N> class fixedpoint {
  static_assert(N >= 0 && N <= 9, "the scaled value is 32 bits");
  std::int32_t scaled_;

 public:
  static constexpr int decimals = N;

  fixedpoint() : scaled_(0) {}
  static fixedpoint from_scaled(std::int32_t scaled) {
    fixedpoint f;
    f.scaled_ = scaled;
    return f;
  }
  // Parses text and brings it to N decimals: missing places are filled with zeros (overflow
  // throws std::overflow_error), extra places are cut off toward zero with the precision line.
  static fixedpoint parse(const std::string &text, const char *thousands = "", const char *point = ".");

  std::int32_t scaled() const { return scaled_; }
  double as_double() const { return fixedpoint_double(scaled_, N); }
  // Trailing zeros are kept.
  std::string text(const char *thousands = "", const char *point = ".", int width = 0) const {
    return fixedpoint_text(scaled_, N, false, width, thousands, point);
  }

  bool operator==(const fixedpoint &b) const { return scaled_ == b.scaled_; }
  bool operator!=(const fixedpoint &b) const { return scaled_ != b.scaled_; }
  bool operator<(const fixedpoint &b) const { return scaled_ < b.scaled_; }
};

// Brings a parsed pair to `decimals` places (see fixedpoint::parse); `text` names the source.
std::int32_t fixedpoint_rescale(const scaled_decimal &parsed, int decimals, const std::string &text);

template <int N> fixedpoint<N> fixedpoint<N>::parse(const std::string &text, const char *thousands, const char *point) {
  return from_scaled(fixedpoint_rescale(fixedpoint_parse(text, thousands, point), N, text));
}

#endif
