// What the window shows of the connected wrench: nominal torque, versions, loads and name, and when
// a status report means a transfer runs. Numbers keep "." under a German locale.

#include "rules/device_texts.h"

#include "Ardelnix_Base/german_locale.h"
#include "Ardelnix_Base/time_zone.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Shared by the plain test and the German-locale test, so both must produce the same texts.
void expect_number_texts() {
  const struct {
    uint32_t nominal;
    const char *markup;
  } nominals[] = {{60000, "<b>60 N\u00B7m</b>"}, {99999, "<b>99 N\u00B7m</b>"}, {199999, "<b>199 N\u00B7m</b>"}};
  // Nominal torque is in 0.001 N·m and is cut to whole N·m: 99999 gives 99, not 100.
  for (const auto &n : nominals) EXPECT_EQ(nominal_markup(n.nominal), n.markup) << n.nominal;

  const uint8_t firmware[] = {3, 1, 2, 9};
  // Bytes 2, 1 and 0 are shown in that order; byte 3 is not shown.
  EXPECT_EQ(version_text(firmware), "2.1.3");
  EXPECT_EQ(hardware_text(21, 5), "21.05");

  const struct {
    int32_t value;
    const char *text;
  } loads[] = {{12345, "12.345"}, {1000, "1.000"}, {-1500, "-1.500"}, {5, "0.005"}, {INT32_MIN, "-2147483.648"}};
  // Thousandths always keep three decimals, with a leading zero and a sign where needed; INT32_MIN
  // must come out whole.
  for (const auto &l : loads) EXPECT_EQ(thousandths_text(l.value), l.text) << l.value;

  set_zone("Europe/Berlin");
  // 1330589100 is 08:05 UTC, which is 09:05 under CET; the hour, month and day carry no leading
  // zero.
  const TopLoadTexts top = top_load_texts(1500, 1330589100);  // 2012-03-01 09:05 local
  EXPECT_EQ(top.load, "<b>1.500 Nm</b>");
  EXPECT_EQ(top.date, "<b>2012-3-1</b>");
  EXPECT_EQ(top.time, "<b>9:05</b>");
}

TEST(DeviceTexts, NumbersDatesAndVersions) { expect_number_texts(); }

class DeviceTextsGerman : public GermanLocale {};
TEST_F(DeviceTextsGerman, NumbersKeepTheirPoint) { expect_number_texts(); }

TEST(DeviceTexts, ATopLoadOfZeroShowsNothingAndTimesAreUnsigned) {
  set_zone("Europe/Berlin");
  // A top load of 0 leaves the load, date and time all empty.
  const TopLoadTexts zero = top_load_texts(0, 1330589100);
  EXPECT_EQ(zero.load + zero.date + zero.time, "");
  // A negative load still shows its date, and 0xFFFFFFFF is read unsigned, as a day in 2106.
  EXPECT_EQ(top_load_texts(-1500, 0xFFFFFFFF).date, "<b>2106-2-7</b>");
  set_zone("UTC");
  // Under UTC, 1330592700, one hour after the Berlin example's instant, is itself 09:05.
  EXPECT_EQ(top_load_texts(1500, 1330592700).time, "<b>9:05</b>");
}

TEST(DeviceTexts, TheWrenchNameIsEscapedAndInvalidBytesShowAsQuestionMarks) {
  const std::string head = "<span foreground=\"#ee6f02\" size=\"x-large\">", tail = "</span>";
  EXPECT_EQ(device_name_markup("KESTRO Q87"), head + "KESTRO Q87" + tail);
  EXPECT_EQ(device_name_markup("A<B&C>"), head + "A&lt;B&amp;C&gt;" + tail);
  EXPECT_EQ(device_name_markup("\xFF\xFFQ87 \xC3\xA4"), head + "??Q87 \xC3\xA4" + tail);
  EXPECT_EQ(device_name_markup("\xC3"), head + "?" + tail);          // cut sequence
  EXPECT_EQ(device_name_markup("\xC0\xAF"), head + "??" + tail);     // overlong "/"
}

}  // namespace
