// The text forms of a point in time and its parser.
#include "Zeitpunkt_new.h"

#include "Misc/text_buffer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ostream>

using Ardelnix::Datum;

void Zeitpunkt_new::write_sql_text(char *buf, int size) const {
  // Holds '.', six digits and the terminator; it stays empty at precision seconds or coarser and
  // when there are no microseconds.
  char fraction[8] = "";
  if (prec_ > seconds && microsecond_ != 0) {
    format_into(fraction, sizeof fraction, ".%06d", microsecond_);
    // Trailing zeros are cut, but i > 1 keeps the first digit: 250000 gives ".25".
    for (int i = int(std::strlen(fraction)) - 1; i > 1 && fraction[i] == '0'; --i) fraction[i] = '\0';
  }
  // Fields beyond the precision print as 0. %+d always writes a sign, and the offset is in whole
  // hours, truncated: 330 minutes give "+5", 0 gives "+0".
  format_into(buf, size, "%04d-%d-%d %d:%02d:%02d%s%+d", date_.year(), date_.month(), date_.day(),
              prec_ >= hours ? hour_ : 0, prec_ >= minutes ? minute_ : 0, prec_ >= seconds ? second_ : 0,
              fraction, gmt_offset_ / 60);
}

std::string Zeitpunkt_new::sql_text() const {
  if (!date_.is_valid()) return std::string();
  char buf[64];
  write_sql_text(buf, sizeof buf);
  return buf;
}

std::ostream &operator<<(std::ostream &o, const Zeitpunkt_new &t) {
  o << t.date() << ' ';
  const int prec = t.get_precision();
  if (prec == Zeitpunkt_new::days) return o;
  // width(0) returns the caller's width; that width and the fill are both restored at the end, so
  // the '0' fill does not stay on the stream.
  const std::streamsize width = o.width(0);
  const char fill = o.fill('0');
  o << t.hour() << ':';
  o.width(2);
  o << (prec >= Zeitpunkt_new::minutes ? t.minute() : 0);
  if (prec >= Zeitpunkt_new::seconds) {
    o << ':';
    o.width(2);
    o << t.second();
    if (prec > Zeitpunkt_new::seconds && t.microsecond() != 0) {
      int us = t.microsecond(), digits = 6;
      while (digits > 1 && us % 10 == 0) us /= 10, --digits;
      o << '.';
      o.width(digits);
      o << us;
    }
  }
  if (t.gmt_offset() != 0) {
    o << ' ';
    if (t.gmt_offset() > 0) o << '+';
    // Divided as a double so that half-hour offsets show: 330 prints 5.5.
    o << t.gmt_offset() / 60.0;
  }
  o.width(width);
  o.fill(fill);
  return o;
}

std::string Zeitpunkt_new::clock_text() const {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%d:%02d", hour_, minute_);
  // Ignores the precision: seconds appear only when second or microsecond is nonzero, and the
  // fraction follows a comma with six digits.
  if (second_ != 0 || microsecond_ != 0) n += std::snprintf(buf + n, sizeof buf - n, ":%02d", second_);
  if (microsecond_ != 0) std::snprintf(buf + n, sizeof buf - n, ",%06d", microsecond_);
  return buf;
}

std::string Zeitpunkt_new::long_text() const {
  if (!date_.is_valid()) return std::string();
  return std::string(date_.long_text()) + " " + clock_text();
}

std::string Zeitpunkt_new::short_text(const Zeitpunkt_new &reference) const {
  if (reference.date_ != date_) return date_.day_month_text() + " " + clock_text();
  return clock_text();
}

namespace {
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

int read_int(const char *&p) {
  char *end = nullptr;
  long v = std::strtol(p, &end, 10);
  if (end == p) throw Datum::Formatfehler();
  p = end;
  // A value beyond eight digits gives -1, which within then turns into 0.
  return v > 99999999 || v < -99999999 ? -1 : int(v);
}

// Out-of-range values become 0, not the nearest limit.
int within(int v, int max) { return v < 0 || v > max ? 0 : v; }
} // namespace

Zeitpunkt_new::Zeitpunkt_new(const char *text) {
  if (!text || !*text) return;
  const char *rest = nullptr;
  date_ = Datum::from_sql_text(text, &rest);
  const size_t len = std::strlen(rest);
  bool offset_read = false;

  // Digits straight after the date select the compact form; any other rest must begin with a
  // space.
  if (len >= 4 && is_digit(rest[1]) && is_digit(rest[2]) && is_digit(rest[3])) {
    // the time written straight after an 8-digit date
    hour_ = Ardelnix::read_digit_field(rest, 2), prec_ = hours;
    if (len > 3) minute_ = Ardelnix::read_digit_field(rest + 2, 2), prec_ = minutes;
    if (len > 5) second_ = Ardelnix::read_digit_field(rest + 4, 2), prec_ = seconds;
    if (len > 7) {
      microsecond_ = Ardelnix::read_digit_field(rest + 6, 6);
      // Scales by 10 once for each character short of 12, so 8 characters multiply by 10 four
      // times.
      for (size_t l = len; l < 12; ++l) microsecond_ *= 10;
      prec_ = microseconds;
    }
  } else if (len > 0) {
    const char *p = rest;
    if (*p != ' ') throw Datum::Formatfehler();
    ++p;
    hour_ = read_int(p), prec_ = hours;
    if (*p == ':') ++p, minute_ = read_int(p), prec_ = minutes;
    // Seconds are read only after minutes, and a fraction only after seconds.
    if (prec_ == minutes && *p == ':') ++p, second_ = read_int(p), prec_ = seconds;
    if (prec_ == seconds && *p == '.') {
      ++p;
      int digits = 0;
      microsecond_ = 0;
      for (; is_digit(*p); ++p)
        if (digits < 6) microsecond_ = microsecond_ * 10 + (*p - '0'), ++digits;
      for (; digits < 6; ++digits) microsecond_ *= 10;
      prec_ = microseconds;
    }
    if (*p == '+' || *p == '-') {
      const int h = read_int(p);
      // An offset beyond twelve hours is set to 0 but still counts as given, so the zone's offset
      // is not looked up.
      gmt_offset_ = h > 12 || h < -12 ? 0 : h * 60;
      offset_read = true;
    }
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    // Anything other than trailing white space after the fields rejects the text.
    if (*p) throw Datum::Formatfehler();
  }
  hour_ = within(hour_, 23);
  minute_ = within(minute_, 59);
  second_ = within(second_, 59);
  microsecond_ = within(microsecond_, 999999);
  // Without an explicit offset the zone's standard offset applies, and only for a valid date.
  if (!offset_read && date_.is_valid()) compute_gmt_offset(-1);
}
