/*
 * Tests Zeitpunkt_new, a local date and clock time with a precision from days (0) to microseconds
 * (5) and a GMT offset in minutes. Each fixture sets the time zone first. The tests cover
 * conversion from time_t, comparison and difference at the coarser of two precisions, and rounding
 * that carries into the date. They also cover additions that recompute the offset. A parameterised
 * test checks offsets and seconds against Python's time module in three zones, and a precision of
 * 6 stops the program.
 */
#include "Zeitpunkt_new.h"
#include "python_oracle.h"
#include "time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using Ardelnix::Datum;
using Ardelnix::Datumsfehler;

namespace {
// Builds a point from day, month and year, hour, minute, second, microseconds, precision and
// offset in minutes. The Datum's fourth argument is always false here.
Zeitpunkt_new at(int d, int m, int y, int hour, int minute, int second, int us, int prec, int offset) {
  return Zeitpunkt_new(Datum(d, m, y, false), hour, minute, second, us, prec, offset);
}

// The zone must be set before each test, because conversions from time_t and offset computation
// read the local zone.
class ZeitpunktBerlin : public ::testing::Test {
protected:
  void SetUp() override { set_zone("Europe/Berlin"); }
};
} // namespace

TEST_F(ZeitpunktBerlin, TimeValueKeepsTheStandardOffsetAndSecondsReadTheWallClockAsStandardTime) {
  const Zeitpunkt_new january(std::time_t(1704103200)); // 2024-01-01 10:00 UTC
  EXPECT_EQ(january.date(), Datum(1, 1, 2024, false));
  // 10:00 UTC is 11:00 in Berlin in winter, at offset 60.
  EXPECT_EQ(january.hour(), 11);
  EXPECT_EQ(january.gmt_offset(), 60);
  EXPECT_EQ(january.get_precision(), Zeitpunkt_new::seconds);
  EXPECT_EQ(january.seconds_since_epoch(), 1704103200);

  const Zeitpunkt_new july(std::time_t(1719828000)); // 2024-07-01 10:00 UTC, 12:00 summer time
  EXPECT_EQ(july.hour(), 12);
  // In July the hour shows summer time (12:00), but the offset stays the standard 60.
  // seconds_since_epoch reads 12:00 as if at +1: 1719828000 + 3600 = 1719831600.
  EXPECT_EQ(july.gmt_offset(), 60);
  EXPECT_EQ(july.seconds_since_epoch(), 1719831600); // the daylight saving hour is kept in

  // a bare date, as the next-calibration date is built
  Zeitpunkt_new bare(Datum(1, 7, 2024, false));
  // A bare date takes the zone's standard offset here. Its seconds are midnight read at +1:
  // 1719792000 is 1 July 2024 00:00 UTC, less 3600.
  bare.compute_gmt_offset(-1);
  EXPECT_EQ(bare.gmt_offset(), 60);
  EXPECT_EQ(bare.seconds_since_epoch(), 1719792000 - 3600);

  // beyond 2038 the seconds do not wrap
  const Zeitpunkt_new late = at(1, 1, 2100, 0, 0, 0, 0, 3, 60);
  // 4102444800 is 1 January 2100 00:00 UTC, beyond the 32-bit signed range.
  EXPECT_EQ(late.seconds_since_epoch(), 4102444800LL - 3600);

  // A time_t this large gives an invalid point that still reports seconds precision.
  const Zeitpunkt_new far(std::time_t(200000000000LL));
  EXPECT_FALSE(far.valid());
  EXPECT_EQ(far.get_precision(), Zeitpunkt_new::seconds);
}

// Offsets and seconds against python's local time over 1970..2037.
class ZeitpunktOracle : public ::testing::TestWithParam<const char *> {};

TEST_P(ZeitpunktOracle, AgreesWithPythonLocalTime) {
  // For t in steps of 863999 s up to 2^31-1, Python prints five columns. They are t, the local
  // wall time read at standard time (timegm of the local time plus time.timezone), the standard
  // offset in minutes (-timezone // 60), the hour and the minute.
  const auto rows = python_rows("import time, calendar\n"
                                "for t in range(0, 2**31 - 1, 863999):\n"
                                "    lt = time.localtime(t)\n"
                                "    print(t, calendar.timegm(lt) + time.timezone, -time.timezone // 60, lt.tm_hour, lt.tm_min)\n",
                                GetParam());
  // 2147483647 / 863999 gives 2486 rows, so more than 2400 shows the script ran to the end.
  ASSERT_GT(rows.size(), 2400u);
  set_zone(GetParam());
  int failures = 0;
  for (const auto &r : rows) {
    const Zeitpunkt_new p{std::time_t(r[0])};
    // Every mismatch is counted, but only the first four (failures 1..4) are reported in detail.
    if ((p.seconds_since_epoch() != r[1] || p.gmt_offset() != r[2] || p.hour() != r[3] || p.minute() != r[4]) &&
        ++failures < 5)
      ADD_FAILURE() << "t=" << r[0] << ": " << p.seconds_since_epoch() << " offset " << p.gmt_offset();
  }
  EXPECT_EQ(failures, 0);
}

// Two zones with summer time under different rules, and one with a half-hour offset and none.
INSTANTIATE_TEST_SUITE_P(Zones, ZeitpunktOracle,
                         ::testing::Values("Europe/Berlin", "America/New_York", "Asia/Kolkata"));

// Points compare at the coarser of the two precisions: 10:15:59 at minutes equals 10:15:00 at
// seconds. The offset corrects the clock but never the date. 6 March 0:30 +1 and 5 March 23:30 +0
// are the same instant, yet b is less because the dates differ. In the half-hour case, 10:45 at
// +5:30 and 6:15 at +1 are both 5:15 UTC.
TEST_F(ZeitpunktBerlin, ComparisonAtTheCoarserPrecisionWithOffsetCorrection) {
  struct Case {
    const char *what;
    Zeitpunkt_new a, b;
    bool equal, a_less, b_less;
  } cases[] = {
      {"other zone, same instant", at(5, 3, 2024, 14, 30, 0, 0, 3, 60), at(5, 3, 2024, 13, 30, 0, 0, 3, 0), true,
       false, false},
      {"the offset never carries into the date", at(6, 3, 2024, 0, 30, 0, 0, 3, 60),
       at(5, 3, 2024, 23, 30, 0, 0, 3, 0), false, false, true},
      {"seconds below minute precision", at(5, 3, 2024, 10, 15, 59, 0, 2, 60), at(5, 3, 2024, 10, 15, 0, 0, 3, 60),
       true, false, false},
      {"minutes", at(5, 3, 2024, 10, 15, 0, 0, 2, 60), at(5, 3, 2024, 10, 16, 0, 0, 2, 60), false, true, false},
      {"dates", at(4, 3, 2024, 23, 0, 0, 0, 3, 60), at(5, 3, 2024, 1, 0, 0, 0, 3, 60), false, true, false},
      {"day precision", at(5, 3, 2024, 10, 0, 0, 0, 0, 60), at(5, 3, 2024, 20, 0, 0, 0, 3, 60), true, false, false},
      {"microseconds", at(5, 3, 2024, 10, 0, 0, 1, 5, 60), at(5, 3, 2024, 10, 0, 0, 2, 5, 60), false, true, false},
      {"half-hour zone", at(5, 3, 2024, 10, 45, 0, 0, 2, 330), at(5, 3, 2024, 6, 15, 0, 0, 2, 60), true, false,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a < c.b, c.a_less);
    EXPECT_EQ(c.b < c.a, c.b_less);
  }
  // Two empty points compare equal, but ordering with an empty point throws Datumsfehler.
  const Zeitpunkt_new missing, other_missing;
  EXPECT_TRUE(missing == other_missing);
  EXPECT_THROW((void)(missing < other_missing), Datumsfehler);
  EXPECT_THROW((void)(at(5, 3, 2024, 0, 0, 0, 0, 3, 60) < missing), Datumsfehler);
}

// Finer fields are dropped, not rounded, before subtracting. From 8:59:30.25 to 10:00 gives 0
// days, 2 hours (10 - 8) and 61 minutes (10:00 - 8:59). It gives 3630 seconds, 3629750 ms and
// 3629750000 µs.
TEST_F(ZeitpunktBerlin, DifferenceInUnitsOfThePrecision) {
  const Zeitpunkt_new ten = at(5, 3, 2024, 10, 0, 0, 0, 5, 60);
  const Zeitpunkt_new before = at(5, 3, 2024, 8, 59, 30, 250000, 5, 60);
  const long long expected[] = {0, 2, 61, 3630, 3629750, 3629750000LL};
  for (int p = 0; p <= 5; ++p) EXPECT_EQ(Zeitpunkt_new::difference(ten, before, p), expected[p]) << p;
  // Across dates at hour precision: 7 March 1:00 less 5 March 23:00 is 26 hours.
  EXPECT_EQ(Zeitpunkt_new::difference(at(7, 3, 2024, 1, 0, 0, 0, 1, 60), at(5, 3, 2024, 23, 0, 0, 0, 1, 60), 1), 26);
  // 14:30 at +1 and 13:30 at +0 are the same instant, so the difference is 0 minutes.
  EXPECT_EQ(Zeitpunkt_new::difference(at(5, 3, 2024, 14, 30, 0, 0, 2, 60), at(5, 3, 2024, 13, 30, 0, 0, 2, 0), 2),
            0);
  // operator- works at the coarser precision, minutes here: 60.
  EXPECT_EQ(at(5, 3, 2024, 10, 0, 0, 0, 2, 60) - at(5, 3, 2024, 9, 0, 0, 0, 3, 60), 60);
  // 2100 has no 29 February: from noon on its 28th to the wrench clock's last second.
  const std::time_t noon_28_february_2100 = 4107499200, last = 4294967295;
  // The second difference equals plain time_t subtraction right up to 4294967295, the largest
  // unsigned 32-bit value.
  EXPECT_EQ(Zeitpunkt_new(last) - Zeitpunkt_new(noon_28_february_2100), last - noon_28_february_2100);
  // 2100 is not a leap year, so 28 February and 1 March are one day apart.
  EXPECT_EQ(Zeitpunkt_new::difference(at(1, 3, 2100, 0, 0, 0, 0, 0, 60), at(28, 2, 2100, 0, 0, 0, 0, 0, 60), 0), 1);
}

TEST_F(ZeitpunktBerlin, PrecisionRoundingAndCarrying) {
  // apply_rounding rounds half up and carries: 23:59:30 on 31 December becomes 0:00 on 1 January
  // at minute precision.
  Zeitpunkt_new p = at(31, 12, 2023, 23, 59, 30, 0, 3, 60);
  p.apply_rounding(Zeitpunkt_new::minutes);
  EXPECT_EQ(p, at(1, 1, 2024, 0, 0, 0, 0, 2, 60));
  EXPECT_EQ(p.second(), 0);

  // Noon rounds up to the next day and 11:59 rounds down. 10:30 rounds to 11:00, 59.5 s carries to
  // the next minute and 123500 µs becomes 124 ms. Each result takes the target precision.
  struct Case {
    int prec;
    Zeitpunkt_new in, out;
  } cases[] = {
      {0, at(5, 3, 2024, 12, 0, 0, 0, 3, 60), at(6, 3, 2024, 0, 0, 0, 0, 0, 60)},
      {0, at(5, 3, 2024, 11, 59, 0, 0, 3, 60), at(5, 3, 2024, 0, 0, 0, 0, 0, 60)},
      {1, at(5, 3, 2024, 10, 30, 0, 0, 3, 60), at(5, 3, 2024, 11, 0, 0, 0, 1, 60)},
      {3, at(5, 3, 2024, 10, 0, 59, 500000, 5, 60), at(5, 3, 2024, 10, 1, 0, 0, 3, 60)},
      {4, at(5, 3, 2024, 10, 0, 0, 123500, 5, 60), at(5, 3, 2024, 10, 0, 0, 124000, 4, 60)},
      {5, at(5, 3, 2024, 10, 0, 0, 123456, 5, 60), at(5, 3, 2024, 10, 0, 0, 123456, 5, 60)},
  };
  for (const Case &c : cases) {
    Zeitpunkt_new r = c.in;
    r.apply_rounding(c.prec);
    EXPECT_EQ(r.date(), c.out.date()) << c.prec;
    EXPECT_EQ(r.hour(), c.out.hour()) << c.prec;
    EXPECT_EQ(r.minute(), c.out.minute()) << c.prec;
    EXPECT_EQ(r.second(), c.out.second()) << c.prec;
    EXPECT_EQ(r.microsecond(), c.out.microsecond()) << c.prec;
    EXPECT_EQ(r.get_precision(), c.prec);
  }

  Zeitpunkt_new ms = at(5, 3, 2024, 10, 0, 0, 123456, 5, 60);
  // set_precision truncates instead of rounding: 123456 µs becomes 123000 at milliseconds. Days
  // precision clears every clock field.
  ms.set_precision(Zeitpunkt_new::milliseconds);
  EXPECT_EQ(ms.microsecond(), 123000);
  ms.set_precision(Zeitpunkt_new::days);
  EXPECT_EQ(ms.hour() + ms.minute() + ms.second() + ms.microsecond(), 0);

  Zeitpunkt_new over = at(31, 12, 2023, 23, 59, 59, 1500000, 5, 60);
  // normalize carries a microsecond count of one million or more: 1500000 µs at 23:59:59 gives
  // 0:00:00.5 on the next day.
  over.normalize();
  EXPECT_EQ(over, at(1, 1, 2024, 0, 0, 0, 500000, 5, 60));
}

// p has offset 0, yet the sums take the zone's 60. Sixty days from 31 December 2023 is 29 February
// 2024: 31 days of January plus 29 of February. The hour stays 23.
TEST_F(ZeitpunktBerlin, AdditionsRecomputeTheOffset) {
  const Zeitpunkt_new p = at(31, 12, 2023, 23, 50, 0, 0, 3, 0);
  const Zeitpunkt_new q = p.add_minutes(20);
  EXPECT_EQ(q.date(), Datum(1, 1, 2024, false));
  EXPECT_EQ(q.hour(), 0);
  EXPECT_EQ(q.minute(), 10);
  EXPECT_EQ(q.gmt_offset(), 60);
  EXPECT_EQ(p.add_minutes(3 * 1440).date(), Datum(3, 1, 2024, false));
  const Zeitpunkt_new r = p.add_days(60);
  EXPECT_EQ(r.date(), Datum(29, 2, 2024, false));
  EXPECT_EQ(r.hour(), 23);
  EXPECT_EQ(r.gmt_offset(), 60);
}

// A precision of 6 ends the process in each of the three calls. The pattern "0" only has to appear
// somewhere in the death message.
TEST(ZeitpunktDeathTest, PrecisionAboveFiveStopsTheProgram) {
  const Zeitpunkt_new p = at(5, 3, 2024, 10, 0, 0, 0, 3, 60);
  EXPECT_DEATH({ Zeitpunkt_new q = p; q.set_precision(6); }, "0");
  EXPECT_DEATH({ Zeitpunkt_new q = p; q.apply_rounding(6); }, "0");
  EXPECT_DEATH(Zeitpunkt_new::difference(p, p, 6), "0");
}
