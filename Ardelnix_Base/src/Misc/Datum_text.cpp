// The text forms of a date and the parsers that read them back.
#include "Misc/Datum.h"
#include "Misc/text_buffer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

namespace Ardelnix {

// Marks a text of the framework's own text domain for extraction (xgettext -kBN_).
#define BN_(text) text

namespace {
// Indexed by month() - 1. BN_ leaves the English text unchanged; base_tr translates it when the
// text is output.
const char *const month_abbreviations[12] = {BN_("Jan"), BN_("Feb"), BN_("Mar"), BN_("Apr"),
                                             BN_("May"), BN_("Jun"), BN_("Jul"), BN_("Aug"),
                                             BN_("Sep"), BN_("Oct"), BN_("Nov"), BN_("Dec")};

// A text of the framework's domain in the program language.
const char *base_tr(const char *text) { return dgettext("Ardelnix_Base", text); }

// ymd does no checking of its own. iso_text calls check first, and sql_literal uses error_bits.
std::string ymd(const Datum &d) {
  char buf[32];
  format_into(buf, sizeof buf, "%d-%d-%d", d.year(), d.month(), d.day());
  return buf;
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Two or four digits at p.
int digits(const char *p, int n) {
  int v = 0;
  // The caller has already counted n digits at p; nothing is checked here.
  for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

// A number as strtol reads it, kept within int; *end after it.
int number(const char *p, const char **end) {
  char *e = nullptr;
  long v = std::strtol(p, &e, 10);
  *end = e;
  // Clamping keeps the value in int range while it still fails error_bits; "3.123456789.2020"
  // yields month 99999 and so the month bit.
  if (v > 99999) v = 99999;
  if (v < -99999) v = -99999;
  return int(v);
}
} // namespace

std::string Datum::iso_text() const {
  check();
  return ymd(*this);
}

void Datum::long_text(char *buf, int size) const {
  check();
  // month() - 1 is a valid index because check has passed.
  format_into(buf, size, "%d %s %04d", day(), base_tr(month_abbreviations[month() - 1]),
              year());
}

// The static buffer is overwritten by the next call.
const char *Datum::long_text() const {
  static char buf[32];
  long_text(buf, sizeof buf);
  return buf;
}

void Datum::write_text(char *buf, int size) const {
  check();
  format_into(buf, size, "%d.%d.%04d", day(), month(), year());
}

std::string Datum::to_string() const {
  char buf[32];
  write_text(buf, sizeof buf);
  return buf;
}

const char *Datum::padded_text() const {
  static char buf[11];
  check();
  format_into(buf, sizeof buf, "%02d.%02d.%04d", day(), month(), year());
  return buf;
}

std::string Datum::day_month_text() const {
  check();
  return std::to_string(day()) + "." + std::to_string(month()) + ".";
}

std::string Datum::sql_literal() const {
  // error_bits also holds the day against the month's length, and no exception is thrown;
  // 31.2.2024 gives " null ".
  if (error_bits(day(), month(), year())) return " null ";
  return " '" + ymd(*this) + "' ";
}

int read_digit_field(const char *text, int width) {
  int i = 0;
  while (i < width && text[i] == ' ') ++i;
  int v = 0;
  for (; i < width && text[i]; ++i)
    if (is_digit(text[i])) v = v * 10 + (text[i] - '0');
  return v;
}

Datum Datum::from_sql_text(const char *text, const char **end) {
  const char *p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (!*p) {
    if (end) *end = p;
    return Datum();
  }
  int n = 0;
  while (is_digit(p[n])) ++n;

  int day = 0, month = 0, year = 0;
  const char *q = nullptr;
  // Only the first 8 digits are used: "20240305" gives 5.3.2024, and any further digits remain
  // after *end.
  if (n >= 8) {
    year = digits(p, 4);
    month = digits(p + 4, 2);
    day = digits(p + 6, 2);
    q = p + 8;
  } else if (n == 6) {
    day = digits(p, 2);
    month = digits(p + 2, 2);
    year = digits(p + 4, 2);
    q = p + 6;
  } else if (n == 4 && p[4] == '-') {
    year = digits(p, 4);
    month = number(p + 5, &q);
    if (*q != '-') throw Formatfehler();
    day = number(q + 1, &q);
  } else if (n <= 2 && p[n] == '.') {
    day = digits(p, n);
    month = number(p + n + 1, &q);
    if (*q != '.') throw Formatfehler();
    year = number(q + 1, &q);
  } else {
    throw Formatfehler();
  }
  // The pivot differs from the constructor's: 60 becomes 1960 here but 2060 there.
  if (year >= 0 && year <= 99) year += year < 50 ? 2000 : 1900;
  if (const int bits = error_bits(day, month, year)) throw Datumsfehler(bits);
  // end is set only when the date is valid.
  if (end) *end = q;
  Datum r;
  r.set(day, month, year);
  return r;
}

Datum Datum::from_text(const char *text) {
  if (!*text || std::strncmp(text, "01/01/00", 8) == 0) return Datum();
  if (std::strlen(text) < 8) throw Formatfehler();
  if (text[2] == '.') {
    // A digit is required at position 8, so a two-digit year such as "05.03.24" throws
    // Formatfehler.
    if (text[5] != '.' || !is_digit(text[6]) || !is_digit(text[8])) throw Formatfehler();
    return Datum(read_digit_field(text, 2), read_digit_field(text + 3, 2), read_digit_field(text + 6, 4), true);
  }
  if (text[2] == '/') {
    if (text[5] != '/') throw Formatfehler();
    // The month comes first: "03/05/24" gives 5 March 2024.
    return Datum(read_digit_field(text + 3, 2), read_digit_field(text, 2), read_digit_field(text + 6, 2), true);
  }
  throw Formatfehler();
}

} // namespace Ardelnix
