// Time stamps made while a day table lives are the ones made without it, also on the days a zone
// changes its standard offset (not only its daylight saving), and tables nest per thread.

#include "zone_offset_days.h"

#include "Zeitpunkt_new.h"
#include "time_zone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ZoneChange {
  const char *zone;
  std::time_t around;  // an instant where the offset changes
  const char *what;
};

// Whether `make` answers otherwise for t after mktime was last asked about a time days before t
// than after one days after it. The C library's mktime starts from the offset it found last, so
// a local time that occurs twice (a clock set back) has no one answer.
template <class F> bool answer_depends_on_history(std::time_t t, F make) {
  auto ask_about = [](std::time_t u) {
    std::tm fields{};
    localtime_r(&u, &fields);
    std::mktime(&fields);
  };
  ask_about(t - 5 * 86400);
  const auto first = make(t);
  ask_about(t + 5 * 86400);
  return make(t) != first;
}

std::string fields(const Zeitpunkt_new &t) {
  return t.sql_text() + " offset " + std::to_string(t.gmt_offset()) + " prec " + std::to_string(t.get_precision());
}

TEST(ZoneOffsetDays, PointsMadeWithTheTableEqualThoseAskedOfTheZone) {
  const std::vector<ZoneChange> changes = {
      {"Europe/Berlin", 1711846800, "summer time begins 2024-03-31 01:00 UTC"},
      {"Europe/Berlin", 1729990800, "summer time ends 2024-10-27 01:00 UTC"},
      {"Europe/Moscow", 1301180400, "2011-03-27: standard time becomes +4 for good"},
      {"Europe/Moscow", 1414274400, "2014-10-26: standard time back to +3"},
      {"Pacific/Apia", 1325239200, "2011-12-30 skipped: the date line moves"},
      {"America/New_York", 0, "the epoch, days before it included"},
  };
  for (const ZoneChange &c : changes) {
    SCOPED_TRACE(std::string(c.zone) + ": " + c.what);
    set_zone(c.zone);
    // Every 37 minutes from three days before to three days after, both ways round; not the
    // times whose answer the zone gives by what it was asked before.
    const auto alone = [](std::time_t t) { return fields(Zeitpunkt_new(t)); };
    std::vector<std::time_t> times;
    for (std::time_t t = c.around - 3 * 86400; t <= c.around + 3 * 86400; t += 37 * 60)
      if (!answer_depends_on_history(t, alone)) times.push_back(t);
    EXPECT_GT(times.size(), 150u);
    std::vector<std::string> asked;
    for (std::time_t t : times) asked.push_back(alone(t));
    ZoneOffsetDays table;
    for (size_t i = times.size(); i-- > 0;) EXPECT_EQ(fields(Zeitpunkt_new(times[i])), asked[i]) << times[i];
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_EQ(table.standard_offset(times[i]), ZoneOffsetDays::ask_zone(times[i])) << times[i];
      EXPECT_EQ(fields(Zeitpunkt_new(times[i])), asked[i]) << times[i];
    }
  }
  set_zone("Europe/Berlin");
}

TEST(ZoneOffsetDays, TablesNestAndBelongToTheirThread) {
  set_zone("Europe/Berlin");
  EXPECT_EQ(ZoneOffsetDays::current(), nullptr);
  {
    ZoneOffsetDays outer;
    EXPECT_EQ(ZoneOffsetDays::current(), &outer);
    {
      ZoneOffsetDays inner;
      EXPECT_EQ(ZoneOffsetDays::current(), &inner);
      ZoneOffsetDays *seen = &inner;
      std::thread([&seen] { seen = ZoneOffsetDays::current(); }).join();
      EXPECT_EQ(seen, nullptr);
    }
    EXPECT_EQ(ZoneOffsetDays::current(), &outer);
    // A day whose standard offset holds around it, and the day Moscow's changed.
    EXPECT_TRUE(outer.steady(19000));
    set_zone("Europe/Moscow");
    ZoneOffsetDays moscow;
    EXPECT_FALSE(moscow.steady(1301180400 / 86400));
    EXPECT_TRUE(moscow.steady(1301180400 / 86400 + 5));
    set_zone("Europe/Berlin");
  }
  EXPECT_EQ(ZoneOffsetDays::current(), nullptr);
}

}  // namespace
