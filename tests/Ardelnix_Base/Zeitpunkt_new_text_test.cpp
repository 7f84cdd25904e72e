/*
 * Checks Zeitpunkt_new's text forms for 5 March 2024 in Berlin. These are sql_text for storage,
 * stream display, and long and short texts. The parser reads the SQL form and compact digit
 * strings, and the round-trip test reads sql_text back to an equal point with the same offset.
 */
#include "Zeitpunkt_new.h"
#include "time_zone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <iomanip>
#include <sstream>

using Ardelnix::Datum;

namespace {
// The date is fixed so the cases differ only in clock, precision and offset.
Zeitpunkt_new at(int hour, int minute, int second, int us, int prec, int offset) {
  return Zeitpunkt_new(Datum(5, 3, 2024, false), hour, minute, second, us, prec, offset);
}

class ZeitpunktText : public ::testing::Test {
protected:
  void SetUp() override { set_zone("Europe/Berlin"); }
};
} // namespace

// Fields below the precision print as zeros in the SQL form: days precision gives 0:00:00, hours
// gives 9:00:00. Fractions drop trailing zeros (.25, .5) but keep leading ones (.000001), and
// milliseconds show three digits (.005). The SQL offset is whole hours toward zero (-90 gives -1,
// 330 gives +5). The display shows fractional hours (-1.5, +5.5) and leaves out a zero offset.
TEST_F(ZeitpunktText, SqlAndDisplayForms) {
  struct Case {
    Zeitpunkt_new t;
    const char *sql, *display;
  } cases[] = {
      {at(9, 5, 7, 0, 0, 60), "2024-3-5 0:00:00+1", "5.3.2024 "},
      {at(9, 5, 7, 0, 1, 60), "2024-3-5 9:00:00+1", "5.3.2024 9:00 +1"},
      {at(9, 5, 7, 0, 2, 60), "2024-3-5 9:05:00+1", "5.3.2024 9:05 +1"},
      {at(9, 5, 7, 0, 3, 60), "2024-3-5 9:05:07+1", "5.3.2024 9:05:07 +1"},
      {at(14, 7, 9, 250000, 3, 60), "2024-3-5 14:07:09+1", "5.3.2024 14:07:09 +1"},
      {at(14, 7, 9, 250000, 5, 60), "2024-3-5 14:07:09.25+1", "5.3.2024 14:07:09.25 +1"},
      {at(14, 7, 9, 500000, 5, 60), "2024-3-5 14:07:09.5+1", "5.3.2024 14:07:09.5 +1"},
      {at(14, 7, 9, 1, 5, 60), "2024-3-5 14:07:09.000001+1", "5.3.2024 14:07:09.000001 +1"},
      {at(9, 5, 7, 5000, 4, 60), "2024-3-5 9:05:07.005+1", "5.3.2024 9:05:07.005 +1"},
      {at(14, 7, 9, 0, 5, -90), "2024-3-5 14:07:09-1", "5.3.2024 14:07:09 -1.5"},
      {at(9, 5, 7, 0, 3, -180), "2024-3-5 9:05:07-3", "5.3.2024 9:05:07 -3"},
      {at(14, 7, 9, 0, 3, 0), "2024-3-5 14:07:09+0", "5.3.2024 14:07:09"},
      {at(19, 5, 7, 0, 3, 330), "2024-3-5 19:05:07+5", "5.3.2024 19:05:07 +5.5"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.t.sql_text(), c.sql);
    std::ostringstream o;
    o << c.t;
    EXPECT_EQ(o.str(), c.display);
  }
  // An empty point has empty SQL text.
  EXPECT_EQ(Zeitpunkt_new().sql_text(), "");

  std::ostringstream o;
  // The display changes nothing in the stream for later output: the caller's '*' fill still pads 7
  // to "***7".
  o << std::setfill('*') << at(9, 5, 7, 0, 3, 60) << std::setw(4) << 7;
  EXPECT_EQ(o.str(), "5.3.2024 9:05:07 +1***7"); // the caller's fill comes back
}

TEST_F(ZeitpunktText, ClockTexts) {
  // long_text uses the month's short name and leaves out zero seconds. It shows microseconds after
  // a comma, and an empty point gives "".
  EXPECT_EQ(at(9, 5, 0, 0, 3, 60).long_text(), "5 Mar 2024 9:05");
  EXPECT_EQ(at(9, 5, 7, 0, 3, 60).long_text(), "5 Mar 2024 9:05:07");
  EXPECT_EQ(at(9, 5, 7, 250000, 5, 60).long_text(), "5 Mar 2024 9:05:07,250000");
  EXPECT_EQ(Zeitpunkt_new().long_text(), "");
  const Zeitpunkt_new same_day = at(1, 0, 0, 0, 3, 60);
  const Zeitpunkt_new other_day(Datum(4, 3, 2024, false), 1, 0, 0, 0, 3, 60);
  // short_text drops the date when the reference point falls on the same day, and otherwise
  // prefixes day.month.
  EXPECT_EQ(at(9, 5, 0, 0, 3, 60).short_text(same_day), "9:05");
  EXPECT_EQ(at(9, 5, 0, 0, 3, 60).short_text(other_day), "5.3. 9:05");
}

// Accepted inputs: leading zeros, and seven fraction digits cut to six. With no offset given, the
// zone's offset is used. Hour 25 leaves 0:00 at minute precision, and 14:61:61 keeps the hour but
// zeroes minute and second. +13 reads as offset 0 while +12 is kept. Compact digits give seconds
// with 14 digits, minutes with 12, and hundredths with 16.
TEST_F(ZeitpunktText, Parser) {
  struct Case {
    const char *text;
    int hour, minute, second, us, prec, offset;
  } cases[] = {
      {"2024-3-5 14:07:09.25+1", 14, 7, 9, 250000, 5, 60},
      {"2024-03-05 14:07:09.25+01", 14, 7, 9, 250000, 5, 60},
      {"2024-3-5 14:07:09.1234567+1", 14, 7, 9, 123456, 5, 60},
      {"2024-3-5 14:07", 14, 7, 0, 0, 2, 60},          // offset computed for the zone
      {"2024-3-5", 0, 0, 0, 0, 0, 60},
      {"2024-3-5 25:00", 0, 0, 0, 0, 2, 60},
      {"2024-3-5 14:61:61", 14, 0, 0, 0, 3, 60},
      {"2024-3-5 14:07:09+13", 14, 7, 9, 0, 3, 0},
      {"2024-3-5 14:07:09+12", 14, 7, 9, 0, 3, 720},
      {"2024-3-5 14:07:09-5", 14, 7, 9, 0, 3, -300},
      {"20240305140709", 14, 7, 9, 0, 3, 60},
      {"202403051407", 14, 7, 0, 0, 2, 60},
      {"2024030514070925", 14, 7, 9, 250000, 5, 60},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const Zeitpunkt_new t(c.text);
    EXPECT_EQ(t.date(), Datum(5, 3, 2024, false));
    EXPECT_EQ(t.hour(), c.hour);
    EXPECT_EQ(t.minute(), c.minute);
    EXPECT_EQ(t.second(), c.second);
    EXPECT_EQ(t.microsecond(), c.us);
    EXPECT_EQ(t.get_precision(), c.prec);
    EXPECT_EQ(t.gmt_offset(), c.offset);
  }
  // Empty text gives an invalid point at day precision. Trailing text, a missing hour or slashes
  // in the date throw Datum::Formatfehler.
  const Zeitpunkt_new empty("");
  EXPECT_FALSE(empty.valid());
  EXPECT_EQ(empty.get_precision(), 0);
  for (const char *bad : {"2024-3-5x", "2024-3-5 14:07 later", "2024-3-5 :07", "2024/3/5 14:07"})
    EXPECT_THROW(Zeitpunkt_new{bad}, Datum::Formatfehler) << bad;
}

TEST_F(ZeitpunktText, SqlTextReadsBack) {
  // The last point is in July, yet reads back with the standard offset 60.
  const Zeitpunkt_new points[] = {
      at(14, 7, 9, 250000, 5, 60), at(0, 0, 0, 1, 5, 60),  at(23, 59, 59, 0, 3, 60),
      at(14, 7, 0, 0, 2, 60),      at(14, 7, 9, 0, 3, -60), at(14, 0, 0, 0, 1, 720),
      Zeitpunkt_new(std::time_t(1719828000)),
  };
  for (const Zeitpunkt_new &p : points) {
    const Zeitpunkt_new back(p.sql_text().c_str());
    EXPECT_EQ(back.sql_text(), p.sql_text());
    EXPECT_TRUE(back == p) << p.sql_text();
    EXPECT_EQ(back.gmt_offset(), p.gmt_offset()) << p.sql_text();
  }
}
