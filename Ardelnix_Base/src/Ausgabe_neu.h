#ifndef ARDELNIX_AUSGABE_NEU_H
#define ARDELNIX_AUSGABE_NEU_H

// Number layout (decimals, grouping, fill) and text escaping.

#include <iosfwd>
#include <string>

template <int N> class fixedpoint;

// Writes `value` as a number with `decimals` places taken from its lowest digits:
// always one digit before the point; `separator` between groups of three digits of the integer
// part and after every third decimal place when more follow; `fill` in front up to `width`
// (nothing is cut). A null separator or point counts as empty.
//   number_text(1234567, 2, 0, ".", ",") == "12.345,67"
std::ostream &write_number(std::ostream &os, unsigned long long value, int decimals, int width = 0,
                           const char *separator = "", const char *point = ".", char fill = ' ');
std::string number_text(unsigned long long value, int decimals, int width = 0, const char *separator = "",
                        const char *point = ".", char fill = ' ');

// German grouping ("-1.234.567"); the empty text for 0.
std::string grouped_int_text(int value);

// LaTeX forms: thin space "\," between thousands, "," before the decimals.
std::string tex_number_text(const fixedpoint<2> &value);
// A non-negative price with three implied decimals; a third decimal place becomes a superscript.
std::string tex_price_text(int value);

enum tex_escape_flags {
  tex_no_empty_lines = 1,  // a "~" stands on every line that would stay empty
  tex_bar_newline = 2,     // "|" is a line break
  tex_hard_blanks = 4,     // blanks become "~"
};
std::string tex_escape(const std::string &text, int flags);

// A backslash in front of every single quote. NOT for SQL: SQLite does not treat the backslash
// as an escape, so this would end the literal early.
std::string escape_quotes(const std::string &text);

#endif
