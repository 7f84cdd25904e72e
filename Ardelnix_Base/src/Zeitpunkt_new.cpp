/*
 * Does the arithmetic of a point in time held as separate date and clock fields plus a standard
 * offset in minutes and a precision. Comparison and difference go field by field at the coarser
 * precision of the two operands, with hour and minute corrected by the offset difference.
 * Precision changes and rounding clear or carry fields through normalize. Conversion from and to
 * time_t goes through localtime_r and mktime, and each newly built date and time gets its offset
 * from the zone's standard offset through compute_gmt_offset.
 */
#include "Zeitpunkt_new.h"

#include "Misc/Check.h"
#include "zone_offset_days.h"

using Ardelnix::Datum;

namespace {
// The zone's standard offset at the time value L, in minutes; from the thread's day table when one lives.
int standard_offset_minutes(std::time_t local) {
  ZoneOffsetDays *days = ZoneOffsetDays::current();
  // The zone value is in seconds; dividing by 60 gives the minutes kept in gmt_offset_.
  return int((days ? days->standard_offset(local) : ZoneOffsetDays::ask_zone(local)) / 60);
}
} // namespace

Zeitpunkt_new::Zeitpunkt_new(std::time_t t) : prec_(seconds) {
  std::tm tm{};
  // A failed conversion or a year outside 1800..2999 leaves the default fields and the null date,
  // yet precision stays seconds.
  if (!localtime_r(&t, &tm) || tm.tm_year + 1900 < 1800 || tm.tm_year + 1900 > 2999) return;
  date_ = Datum(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, true);
  hour_ = tm.tm_hour;
  minute_ = tm.tm_min;
  second_ = tm.tm_sec;
  gmt_offset_ = standard_offset_minutes(t);
}

namespace {
// The date and the time fields that the precision covers, the others 0.
std::tm covered_fields(const Datum &d, int prec, int hour, int minute, int second, int isdst) {
  std::tm tm{};
  tm.tm_mday = d.day();
  tm.tm_mon = d.month() - 1;
  tm.tm_year = d.year() - 1900;
  tm.tm_hour = prec >= Zeitpunkt_new::hours ? hour : 0;
  tm.tm_min = prec >= Zeitpunkt_new::minutes ? minute : 0;
  tm.tm_sec = prec >= Zeitpunkt_new::seconds ? second : 0;
  tm.tm_isdst = isdst;
  return tm;
}
} // namespace

void Zeitpunkt_new::compute_gmt_offset(int isdst) {
  std::tm tm = covered_fields(date_, prec_, hour_, minute_, second_, isdst);
  gmt_offset_ = standard_offset_minutes(std::mktime(&tm));
}

std::int64_t Zeitpunkt_new::seconds_since_epoch() const {
  std::tm tm = covered_fields(date_, prec_, hour_, minute_, second_, 0);
  const std::time_t m = std::mktime(&tm);
  std::tm g{};
  gmtime_r(&m, &g);
  g.tm_isdst = 0;
  // With tm_isdst 0 both mktime calls subtract the standard offset S: m = F - S for the fields F
  // read as UTC, and mktime(g) = m - S, so 2m - mktime(g) = F. For S = 3600: m = F - 3600,
  // mktime(g) = F - 7200, giving F, from which the stored offset is subtracted.
  return 2 * std::int64_t(m) - std::int64_t(std::mktime(&g)) - std::int64_t(gmt_offset_) * 60;
}

bool Zeitpunkt_new::operator<(const Zeitpunkt_new &b) const {
  if (date_ < b.date_) return true;
  if (date_ != b.date_) return false;
  const int p = prec_ < b.prec_ ? prec_ : b.prec_;
  if (p == days) return false;
  // Division truncates toward zero, so both parts carry the sign: a at +60 and b at +120 give d
  // 60, dh 1, dm 0, and 10:00 at +60 matches 11:00 at +120; d -90 gives dh -1, dm -30.
  const int d = b.gmt_offset_ - gmt_offset_, dh = d / 60, dm = d - 60 * dh;
  if (hour_ != b.hour_ - dh) return hour_ < b.hour_ - dh;
  if (p == hours) return false;
  if (minute_ != b.minute_ - dm) return minute_ < b.minute_ - dm;
  if (p == minutes) return false;
  if (second_ != b.second_) return second_ < b.second_;
  if (p == seconds) return false;
  return microsecond_ < b.microsecond_;
}

bool Zeitpunkt_new::operator==(const Zeitpunkt_new &b) const {
  if (date_ != b.date_) return false;
  const int p = prec_ < b.prec_ ? prec_ : b.prec_;
  if (p == days) return true;
  const int d = b.gmt_offset_ - gmt_offset_, dh = d / 60, dm = d - 60 * dh;
  if (hour_ != b.hour_ - dh) return false;
  if (p == hours) return true;
  if (minute_ != b.minute_ - dm) return false;
  if (p == minutes) return true;
  if (second_ != b.second_) return false;
  if (p == seconds) return true;
  return microsecond_ == b.microsecond_;
}

long long Zeitpunkt_new::difference(const Zeitpunkt_new &a, const Zeitpunkt_new &b, int prec) {
  if (prec < days || prec > microseconds) ADN_CHECK(0);
  const long long D = a.date_ - b.date_;
  // The offset enters as b's minus a's: at hours only its whole hours count (O / 60), at minutes
  // and finer it counts in full.
  const long long O = b.gmt_offset_ - a.gmt_offset_;
  const long long dh = a.hour_ - b.hour_;
  if (prec == days) return D;
  if (prec == hours) return 24 * D + dh + O / 60;
  const long long mins = 60 * (24 * D + dh) + (a.minute_ - b.minute_) + O;
  if (prec == minutes) return mins;
  const long long secs = 60 * mins + (a.second_ - b.second_);
  if (prec == seconds) return secs;
  if (prec == milliseconds) return 1000 * secs + (a.microsecond_ - b.microsecond_) / 1000;
  return 1000000 * secs + (a.microsecond_ - b.microsecond_);
}

long long Zeitpunkt_new::operator-(const Zeitpunkt_new &b) const {
  return difference(*this, b, prec_ < b.prec_ ? prec_ : b.prec_);
}

void Zeitpunkt_new::set_precision(int prec) {
  switch (prec) {
  // Each case falls through and clears every field below it; milliseconds keeps the whole
  // thousands, so 123456 becomes 123000.
  case days: hour_ = 0; [[fallthrough]];
  case hours: minute_ = 0; [[fallthrough]];
  case minutes: second_ = 0; [[fallthrough]];
  case seconds: microsecond_ = 0; break;
  case milliseconds: microsecond_ = microsecond_ / 1000 * 1000; break;
  case microseconds: break;
  default: ADN_CHECK(0);
  }
  prec_ = prec;
}

void Zeitpunkt_new::apply_rounding(int prec) {
  switch (prec) {
  case days:
    // Half up at every unit: hour 12 or later moves to the next date. A carried field may overflow
    // (minute 59 + 1), and normalize moves it up before set_precision clears the lower fields.
    if (hour_ > 11) ++date_;
    break;
  case hours:
    if (minute_ > 29) ++hour_;
    break;
  case minutes:
    if (second_ > 29) ++minute_;
    break;
  case seconds:
    if (microsecond_ > 499999) ++second_;
    break;
  case milliseconds:
    // Adding 500 carries into the next thousand that set_precision keeps: 123600 becomes 124100,
    // then 124000.
    if (microsecond_ % 1000 > 499) microsecond_ += 500;
    break;
  case microseconds: break;
  default: ADN_CHECK(0);
  }
  normalize();
  set_precision(prec);
}

// Carries only upwards, one unit per pass; negative fields are left as they are.
void Zeitpunkt_new::normalize() {
  while (microsecond_ > 999999) microsecond_ -= 1000000, ++second_;
  while (second_ > 59) second_ -= 60, ++minute_;
  while (minute_ > 59) minute_ -= 60, ++hour_;
  while (hour_ > 23) hour_ -= 24, ++date_;
}

Zeitpunkt_new Zeitpunkt_new::add_minutes(int n) const {
  Zeitpunkt_new r = *this;
  long long total = (long long)hour_ * 60 + minute_ + n;
  long long day_shift = total / 1440;
  total -= day_shift * 1440;
  // Division truncates toward zero, so a negative remainder is moved into the previous day: 00:30
  // with n -90 gives total -60 and day_shift 0, then 1380 and -1, that is 23:00 on the day before.
  if (total < 0) total += 1440, --day_shift;
  r.hour_ = int(total / 60);
  r.minute_ = int(total % 60);
  r.date_ = date_ + int(day_shift);
  // Recomputed for the new date and time rather than kept from the source point.
  r.compute_gmt_offset(-1);
  return r;
}

Zeitpunkt_new Zeitpunkt_new::add_days(int n) const {
  Zeitpunkt_new r = *this;
  r.date_ = date_ + n;
  r.compute_gmt_offset(-1);
  return r;
}
