/*
 * Lays out unsigned integers as text with a fixed count of decimals, three-digit grouping and left
 * fill, and escapes text for LaTeX and for single-quoted strings. write_number does all the
 * layout; number_text, grouped_int_text and the TeX number forms only pick separator, point and
 * sign and pass through to it. tex_escape walks the text one UTF-8 sequence at a time, maps each
 * decoded character through a replacement table and tracks whether the current output line is
 * still empty.
 */
#include "Ausgabe_neu.h"

#include "Misc/Check.h"
#include "fixedpoint.h"

#include <cstring>
#include <ostream>
#include <sstream>

namespace {
// Lets every caller treat a null separator or point as the empty text, so strlen and += never see
// a null pointer.
const char *or_empty(const char *s) { return s ? s : ""; }
}  // namespace

std::ostream &write_number(std::ostream &os, unsigned long long value, int decimals, int width,
                           const char *separator, const char *point, char fill) {
  ADN_CHECK(decimals >= 0);
  separator = or_empty(separator);
  point = or_empty(point);
  const std::size_t d = static_cast<std::size_t>(decimals);

  std::string digits;  // most significant first; empty for 0
  // Peels decimal digits off the low end, so 0 leaves digits empty and the padding below supplies
  // its "0".
  for (; value; value /= 10) digits.insert(digits.begin(), char('0' + value % 10));
  // Pads with leading zeros to at least decimals+1 digits, so one digit always stands before the
  // point: value 5 with 2 decimals becomes "005", written "0,05".
  if (digits.size() < d + 1) digits.insert(0, d + 1 - digits.size(), '0');
  const std::size_t n = digits.size(), k = n - d;

  // Counts exactly the separators the two loops below insert, (k-1)/3 in the integer part and
  // (d-1)/3 in the decimals, so the fill width comes out right. For 1234567 with 2 decimals: k=5
  // gives 1, d=2 gives 0, and the text is "12.345,67".
  const std::size_t separators = (k - 1) / 3 + (d > 0 ? (d - 1) / 3 : 0);
  const std::size_t length = n + separators * std::strlen(separator) + (d > 0 ? std::strlen(point) : 0);
  std::string text;
  // Fill goes only in front and only when the width exceeds the full length; a text longer than
  // the width is kept whole.
  if (width > 0 && static_cast<std::size_t>(width) > length) text.assign(static_cast<std::size_t>(width) - length, fill);

  for (std::size_t i = 0; i < k; ++i) {
    // A separator goes before each digit that still has a multiple of three digits from it to the
    // point, counting that digit itself.
    if (i > 0 && (k - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  if (d > 0) {
    text += point;
    for (std::size_t i = 0; i < d; ++i) {
      if (i > 0 && i % 3 == 0) text += separator;
      text += digits[k + i];
    }
  }
  return os << text;
}

std::string number_text(unsigned long long value, int decimals, int width, const char *separator, const char *point,
                        char fill) {
  std::ostringstream os;
  write_number(os, value, decimals, width, separator, point, fill);
  return os.str();
}

std::string grouped_int_text(int value) {
  if (value == 0) return std::string();
  long long v = value;
  // Widening to long long before negating keeps the lowest int value representable as a positive
  // number.
  std::string text = number_text(static_cast<unsigned long long>(v < 0 ? -v : v), 0, 0, ".", ",");
  return v < 0 ? "-" + text : text;
}

std::string tex_number_text(const fixedpoint<2> &value) {
  return fixedpoint_text(value.scaled(), 2, false, 0, "\\,", ",");
}

std::string tex_price_text(int value) {
  ADN_CHECK(value >= 0);
  // Three implied decimals: the last digit is dropped for the two-place value and shown on its
  // own, so 12345 gives "12,34" followed by "$^{5}$".
  std::string text = tex_number_text(fixedpoint<2>::from_scaled(value / 10));
  if (value % 10) text += "$^{" + std::string(1, char('0' + value % 10)) + "}$";
  return text;
}

namespace {
// Decodes a two- or three-byte UTF-8 sequence at s[i]; returns its length, 0 when there is none.
std::size_t utf8_sequence(const std::string &s, std::size_t i, unsigned &code) {
  auto byte = [&](std::size_t j) { return static_cast<unsigned char>(s[j]); };
  // Bounds-checked, so a sequence cut off at the end of the string decodes as nothing.
  auto continuation = [&](std::size_t j) { return j < s.size() && (byte(j) & 0xC0) == 0x80; };
  if ((byte(i) & 0xE0) == 0xC0 && continuation(i + 1)) {
    code = ((byte(i) & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
    return 2;
  }
  if ((byte(i) & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
    code = ((byte(i) & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
    return 3;
  }
  return 0;
}

const char *tex_replacement(unsigned code, int flags) {
  switch (code) {
    case '\\': return "$\\backslash$";
    case '%': return "\\%";
    case '&': return "\\&";
    case '#': return "\\#";
    case '_': return "\\_";
    case '{': return "\\{";
    case '}': return "\\}";
    case '<': return "$<$";
    case '>': return "$>$";
    case '*': return "$*$";
    case '[': return "{[}";
    case ']': return "{]}";
    case '"': return "\\dq{}";
    case ' ': return (flags & tex_hard_blanks) ? "~" : " ";
    // A no-break space comes out as a plain blank, whatever tex_hard_blanks says.
    case 0xA0: return " ";
    case 0xA7: return "\\S";
    case 0xAE: return "\\textsuperscript{\\textregistered}";
    case 0xB5: return "$\\mu$";
    case 0x20AC: return "\\euro{}";
    default: return nullptr;
  }
}
}  // namespace

std::string tex_escape(const std::string &text, int flags) {
  std::string out;
  bool written_on_line = false;
  for (std::size_t i = 0; i < text.size();) {
    // code starts as the raw byte and stays so when no two- or three-byte sequence is decoded.
    unsigned code = static_cast<unsigned char>(text[i]);
    std::size_t len = utf8_sequence(text, i, code);
    if (!len) len = 1;
    if (code == '|' && (flags & tex_bar_newline)) {
      // With tex_no_empty_lines, a break on a line that has nothing yet puts "~" first: "a||b"
      // with flags 3 gives "a\\", "~\\" and "b" on three lines.
      if ((flags & tex_no_empty_lines) && !written_on_line) out += '~';
      out += "\\\\\n";
      written_on_line = false;
    } else {
      const char *replacement = tex_replacement(code, flags);
      // Characters without a replacement are copied as their original bytes, the whole sequence
      // for a decoded one.
      out += replacement ? std::string(replacement) : text.substr(i, len);
      written_on_line = true;
    }
    i += len;
  }
  // The last line is checked too, so an empty text or a trailing "|" under both flags ends in "~".
  if ((flags & tex_no_empty_lines) && !written_on_line) out += '~';
  return out;
}

std::string escape_quotes(const std::string &text) {
  std::string out;
  for (char c : text) {
    // Only single quotes are escaped; backslashes already in the text are copied unchanged.
    if (c == '\'') out += '\\';
    out += c;
  }
  return out;
}
