/*
 * Formats integers that carry an implied number of decimal places as text, and reads such text
 * back. The formatters reduce each integer type to a sign and an unsigned 64-bit magnitude, strip
 * trailing fractional zeros on request and leave digit placement to number_text. Parsing collects
 * digits into a scaled_decimal (a value and its count of fractional digits). fixedpoint_rescale
 * then brings that to the wanted decimals as a 32-bit value, reporting dropped digits to the error
 * output and throwing on overflow.
 */
#include "fixedpoint.h"

#include "Misc/program_output.h"
#include "Ausgabe_neu.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {
std::string signed_text(bool negative, std::uint64_t magnitude, int decimals, bool strip, int width,
                        const char *thousands, const char *point) {
  if (negative && width) --width;  // the sign counts toward the width
  if (strip)
    while (decimals > 0 && magnitude % 10 == 0) {
      magnitude /= 10;
      --decimals;
    }
  // The fill stands between the sign and the digits.
  return (negative ? "-" : "") + number_text(magnitude, decimals, width, thousands, point, ' ');
}

bool continues_with(const std::string &text, std::size_t i, const char *s, std::size_t &length) {
  // A null or empty separator never matches and so is not recognised at all.
  if (!s || !*s) return false;
  length = std::strlen(s);
  return text.compare(i, length, s) == 0;
}

void precision_lost(const std::string &text) {
  program_line(repeat_stream::error, "precision lost parsing") << "precision lost parsing " << text;
}

}  // namespace

std::string fixedpoint_text(std::int32_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char) {
  // Widened to 64 bits so that negative values take the signed path; the last parameter is unused
  // in all four overloads.
  return fixedpoint_text(std::int64_t(value), decimals, strip, width, thousands, point);
}

std::string fixedpoint_text(std::uint32_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char) {
  return signed_text(false, value, decimals, strip, width, thousands, point);
}

std::string fixedpoint_text(std::int64_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char) {
  // Negated as unsigned, so the most negative value has a magnitude too.
  const bool negative = value < 0;
  // For the most negative value the unsigned negation gives 2^63.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return signed_text(negative, magnitude, decimals, strip, width, thousands, point);
}

std::string fixedpoint_text(std::uint64_t value, int decimals, bool strip, int width, const char *thousands,
                            const char *point, char) {
  return signed_text(false, value, decimals, strip, width, thousands, point);
}

scaled_decimal fixedpoint_parse(const std::string &text, const char *thousands, const char *point) {
  // Digits are taken while the value stays below this, so that one more digit still fits 32 bits.
  const std::int32_t limit = 214748364;
  scaled_decimal result{0, 0};
  bool negative = false, decimals = false;
  // "1,234.50" with separators "," and "." gives value 123450 and decimals 2.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (std::isspace(c)) continue;
    // A '-' anywhere makes the value negative, and white space is skipped wherever it stands.
    if (c == '-') {
      negative = true;
    } else if (continues_with(text, i, thousands, length)) {
      i += length - 1;
    } else if (continues_with(text, i, point, length)) {
      i += length - 1;
      decimals = true;
    } else if (!std::isdigit(c)) {
      // Outside text (a database cell, say) must not stop the program.
      throw std::invalid_argument(text);
    } else if (result.value < limit) {
      // 214748363 * 10 + 9 = 2147483639, still below the 32-bit maximum.
      result.value = result.value * 10 + (c - '0');
      if (decimals) ++result.decimals;
    } else if (!decimals) {
      throw std::overflow_error(text);
    } else if (c != '0') {
      precision_lost(text);
    }
  }
  if (negative) result.value = -result.value;
  return result;
}

std::int32_t fixedpoint_rescale(const scaled_decimal &parsed, int decimals, const std::string &text) {
  std::int64_t value = parsed.value;
  if (parsed.decimals < decimals) {
    // Scaled up in 64 bits before the range check: {12345, 2} to 3 decimals gives 123450.
    value *= fixedpoint_unit(decimals - parsed.decimals);
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
      throw std::overflow_error(text);
  } else if (parsed.decimals > decimals) {
    const std::int64_t p = fixedpoint_unit(parsed.decimals - decimals);
    // Scaling down truncates toward zero and reports a nonzero remainder: {12345, 2} to 1 decimal
    // gives 1234.
    if (value % p) precision_lost(text);
    value /= p;
  }
  return static_cast<std::int32_t>(value);
}

double fixedpoint_double(std::int64_t value, int decimals) {
  double p = 1;
  // Zero or negative decimals leave the divisor at 1.
  for (int i = 0; i < decimals; ++i) p *= 10;
  return static_cast<double>(value) / p;
}

std::int64_t fixedpoint_unit(int decimals) {
  std::int64_t p = 1;
  while (decimals-- > 0) p *= 10;
  return p;
}
