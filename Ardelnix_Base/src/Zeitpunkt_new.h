#ifndef ARDELNIX_ZEITPUNKT_NEW_H
#define ARDELNIX_ZEITPUNKT_NEW_H

// A point in time: a local calendar date and wall-clock time down to microseconds, the zone's
// standard offset from GMT (without daylight saving, 60 in Central Europe all year) and a precision
// that says which time fields count. The missing point has the null date.

#include "Misc/Datum.h"

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <string>

class ParamList;
class Query_Row;

class Zeitpunkt_new {
public:
  enum precision { days = 0, hours = 1, minutes = 2, seconds = 3, milliseconds = 4, microseconds = 5 };

  // The missing point, precision 0.
  Zeitpunkt_new() = default;
  // A bare date: time fields and offset 0.
  explicit Zeitpunkt_new(const Ardelnix::Datum &d, int prec = days) : date_(d), prec_(prec) {}
  Zeitpunkt_new(const Ardelnix::Datum &d, int hour, int minute, int second, int microsecond, int prec,
                int gmt_offset_minutes)
      : date_(d), hour_(hour), minute_(minute), second_(second), microsecond_(microsecond),
        gmt_offset_(gmt_offset_minutes), prec_(prec) {}
  // Local date and time of a time value, precision seconds. A value without a local date in years
  // 1800..2999 gives the missing point (precision seconds).
  explicit Zeitpunkt_new(std::time_t t);
  // Parses "2024-3-5 14:07:09.25+1", "2024-03-05 14:07", "20240305140709", "2024-3-5" and the
  // other date forms of Datum::from_sql_text; throws what the date parser throws.
  explicit Zeitpunkt_new(const char *text);

  Ardelnix::Datum &date() { return date_; }
  const Ardelnix::Datum &date() const { return date_; }
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int second() const { return second_; }
  int microsecond() const { return microsecond_; }
  int gmt_offset() const { return gmt_offset_; } // minutes east of Greenwich
  int get_precision() const { return prec_; }
  bool valid() const { return date_.is_valid(); }

  // Sets the offset to the zone's standard offset at this point's date and time; the flag is
  // handed to mktime and does not change the result.
  void compute_gmt_offset(int isdst = -1);
  // The fields read as UTC, minus the offset: in summer the true time value plus the daylight
  // saving hour. Stored wrench time stamps and exports rely on exactly this.
  std::int64_t seconds_since_epoch() const;

  // At the coarser precision of the two, hour and minute corrected by the offset difference (never
  // carried into the date). < throws Ardelnix::Datumsfehler for an invalid date; == never throws.
  bool operator<(const Zeitpunkt_new &b) const;
  bool operator==(const Zeitpunkt_new &b) const;
  bool operator!=(const Zeitpunkt_new &b) const { return !(*this == b); }
  bool operator>(const Zeitpunkt_new &b) const { return b < *this; }

  // a - b in units of the precision (days .. microseconds).
  static long long difference(const Zeitpunkt_new &a, const Zeitpunkt_new &b, int prec);
  long long operator-(const Zeitpunkt_new &b) const;

  void set_precision(int prec);   // clears the fields below it
  void apply_rounding(int prec);  // rounds half up, carries, then set_precision
  void normalize();               // carries fields beyond their range upwards
  // n >= 0; the new point's offset is computed for its own date and time.
  Zeitpunkt_new add_minutes(int n) const;
  Zeitpunkt_new add_days(int n) const;

  // "2024-3-5 14:07:09.25+1": the fraction only above precision seconds, the offset in whole
  // hours. sql_text is empty for an invalid date.
  std::string sql_text() const;
  void write_sql_text(char *buf, int size) const;
  // "5 Mar 2024 14:07" / "5.3. 14:07" (the date only when it differs from the reference).
  std::string long_text() const;
  std::string short_text(const Zeitpunkt_new &reference) const;

private:
  std::string clock_text() const;

  Ardelnix::Datum date_;
  int hour_ = 0, minute_ = 0, second_ = 0, microsecond_ = 0;
  int gmt_offset_ = 0;
  int prec_ = days;
};

// The display form "5.3.2024 9:05:07 +1" (" +5.5" for half hours; no offset suffix at 0).
std::ostream &operator<<(std::ostream &o, const Zeitpunkt_new &t);

// SQL: a point with a valid date binds as its SQL text (type 1184), any other as NULL; NULL reads
// as the missing point with precision 0.
ParamList &operator<<(ParamList &p, const Zeitpunkt_new &t);
Query_Row &operator>>(Query_Row &r, Zeitpunkt_new &t);

#endif
