// A filter date the user left unreadable counts as no bound, said on standard error.

#include "rules/results_filter.h"

#include "Misc/Kalenderwoche.h"
#include "Misc/repeat_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(ResultsFilter, AnUnreadableOrInvalidDateIsNoBound) {
  struct Case {
    const char *what;
    std::function<Ardelnix::Datum()> read;
    Ardelnix::Datum bound;
    bool said;
  } cases[] = {
      {"a date", [] { return Ardelnix::Datum(8, 3, 2024); }, Ardelnix::Datum(8, 3, 2024), false},
      {"an empty field", [] { return Ardelnix::Datum(); }, Ardelnix::Datum(), false},
      {"week 54", [] { return Ardelnix::Datum(Kalenderwoche(54, 2024)); }, Ardelnix::Datum(), true},
      {"an impossible day", [] { return Ardelnix::Datum(31, 2, 2024); }, Ardelnix::Datum(), true},
      {"a year the dates do not hold", [] { return Ardelnix::Datum(1, 1, 1700, false); }, Ardelnix::Datum(), true},
  };
  for (const Case &c : cases) {
    repeat_forget_all(program_budget());  // each a filter of its own, said in full
    testing::internal::CaptureStderr();
    const Ardelnix::Datum bound = readable_bound(c.read, "from-date");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bound, c.bound) << c.what;
    EXPECT_EQ(err.find("from-date") != std::string::npos, c.said) << c.what << ": " << err;
  }
}

}  // namespace
