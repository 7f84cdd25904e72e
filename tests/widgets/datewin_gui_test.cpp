// The date and week field and its calendar popup, driven in a real window under Xvfb.

#include "widgets/datewin.h"
#include "widgets/datewin_popup.h"

#include "Misc/Kalenderwoche.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

// last: the X headers it brings define None and Bool
#include "gui_support.h"
#include "widget_window.h"

using Ardelnix::Datum;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Each test gets a fresh datewin shown in its own window. Every changed, activate and date-shown
// emission is appended to events by name, so a test can clear events and compare the exact order
// of signals one step caused.
class DatewinGui : public testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    field = std::make_unique<datewin>();
    window = show_in_window(*field);
    // These are connected after show_in_window, so nothing the field emits while being placed and
    // shown is recorded.
    field->signal_changed().connect([this] { events.push_back("changed"); });
    field->signal_activate().connect([this] { events.push_back("activate"); });
    field->signal_date_shown().connect([this] { events.push_back("shown"); });
  }
  void TearDown() override {
    // The field goes before its window, and the main loop settles before complaints are read.
    // Warnings raised while tearing down therefore still fail the test.
    field.reset();
    window.reset();
    gui::settle();
    EXPECT_THAT(gui::complaints(), IsEmpty());
  }

  // The popup the field holds open, found among the toplevel windows.
  datewin_popup *open_popup() const {
    // The popup is a toplevel of its own, so it is found by type among all toplevels. A nullptr
    // result is how the tests check that it closed.
    for (Gtk::Window *w : Gtk::Window::list_toplevels())
      if (auto *p = dynamic_cast<datewin_popup *>(w)) return p;
    return nullptr;
  }
  int page() const { return field->notebook->get_current_page(); }
  int value(Gtk::SpinButton *f) const { return f->get_value_as_int(); }
  // A click on the real button inside the tool button.
  void click(Gtk::ToolButton *tool) {
    // ASSERT_NE returns only from this helper. A tool button without a Gtk::Button child fails the
    // test, but the caller goes on.
    auto *button = dynamic_cast<Gtk::Button *>(tool->get_child());
    ASSERT_NE(button, nullptr);
    button->clicked();
    gui::settle();
  }
  void show_week(int week, int week_year) {
    // Week and week-year are set before the page switches, so read_date on the week page sees
    // both.
    field->week->set_value(week);
    field->week_year->set_value(week_year);
    field->notebook->set_current_page(datewin::week_page);
  }

  std::unique_ptr<Gtk::Window> window;
  std::unique_ptr<datewin> field;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(DatewinGui, StartsWithTodayOnTheDatePage) {
  EXPECT_EQ(page(), datewin::date_page);
  EXPECT_EQ(field->read_date(), Datum::current());
}

TEST_F(DatewinGui, EnterInAnyDateFieldLowersTheDayToTheMonthsLength) {
  const struct {
    int month, year, expected;
  } months[] = {{4, 2024, 30}, {2, 2023, 28}, {2, 2024, 29}, {2, 1900, 28}, {2, 2000, 29}, {12, 2024, 31}};
  // Enter in each of the three spin buttons must clamp the same way. For example, 31 with month 4
  // of 2024 comes back as 30, and 31 with month 2 of 1900 as 28, since 1900 is no leap year.
  for (Gtk::SpinButton *entered : {field->day, field->month, field->year})
    for (const auto &m : months) {
      // The field is reset to 1.1.2024 each round, so the previous round's clamped day does not
      // carry over.
      field->show_date(Datum(1, 1, 2024));
      // typed, not yet taken over by the fields
      field->day->set_text("31");
      field->month->set_text(std::to_string(m.month));
      field->year->set_text(std::to_string(m.year));
      entered->activate();
      gui::settle();
      EXPECT_EQ(value(field->day), m.expected) << m.month << "/" << m.year;
      EXPECT_EQ(field->day->get_text(), std::to_string(m.expected));
    }
}

TEST_F(DatewinGui, EnterInDayAndMonthMovesOnEnterInTheYearTakesTheDate) {
  field->show_date(Datum(1, 1, 2024));
  events.clear();
  // Enter in day and month only moves the focus on, and events stays empty. Enter in the year
  // takes the date, and its last emission is activate.
  field->day->activate();
  EXPECT_TRUE(field->month->is_focus());
  field->month->activate();
  EXPECT_TRUE(field->year->is_focus());
  EXPECT_THAT(events, IsEmpty());
  field->year->set_text("2025");
  field->year->activate();
  EXPECT_EQ(field->read_date(), Datum(1, 1, 2025));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "activate");
}

TEST_F(DatewinGui, EnterInTheWeekMovesToTheWeekYear) {
  show_week(10, 2024);
  events.clear();
  field->week->activate();
  EXPECT_TRUE(field->week_year->is_focus());
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(DatewinGui, TakingTheFocusGoesToTheFirstFieldOfThePage) {
  field->show_date(Datum(1, 4, 2024));
  field->day->set_text("31");
  // grab_focus on the date page both puts the focus in day and takes over the typed 31, clamped to
  // April's 30.
  field->grab_focus();
  EXPECT_TRUE(field->day->is_focus());
  EXPECT_EQ(value(field->day), 30);

  show_week(10, 2024);
  field->grab_focus();
  EXPECT_TRUE(field->week->is_focus());

  // On the empty page, grab_focus leaves the focus where it was, here in the year field.
  field->year->grab_focus();
  field->notebook->set_current_page(datewin::empty_page);
  field->grab_focus();
  EXPECT_TRUE(field->year->is_focus());
}

TEST_F(DatewinGui, ATwoDigitYearTypedIsCompletedNotClamped) {
  field->show_date(Datum(5, 3, 2020));
  // A two-digit 24 is completed to 2024 within the range 1800 to 2100. A four-digit 2150 is only
  // clamped, to 2100.
  field->year->set_text("24");
  field->year->activate();
  EXPECT_EQ(value(field->year), 2024);
  EXPECT_EQ(field->read_date(), Datum(5, 3, 2024));

  field->year->set_text("2150");
  field->year->activate();
  EXPECT_EQ(value(field->year), 2100);

  show_week(10, 2020);
  // The week-year field completes 69 to 2069. A typed 1969 is kept by the field's range but read
  // as 2069, and the field then shows that year.
  field->week_year->set_text("69");
  field->week_year->activate();
  EXPECT_EQ(field->read_date(), Datum(8, 3, 2069));
  show_week(10, 2020);
  field->week_year->set_text("1969");
  field->week_year->activate();
  // 2069 is beyond the date class's weeks: its year is shown with week 42
  EXPECT_EQ(value(field->week_year), 2069);
  EXPECT_EQ(field->read_date(), Datum(8, 3, 2069));
}

TEST_F(DatewinGui, ReadsTheValueOfThePageShown) {
  show_week(10, 2024);
  // Week 10 of 2024 reads as its Friday, 8 March, weekday 4. Week 54 is not clamped but makes
  // read_date throw.
  const Datum friday = field->read_date();
  EXPECT_EQ(friday, Datum(8, 3, 2024));
  EXPECT_EQ(friday.weekday(), 4);

  show_week(10, 1970);
  EXPECT_EQ(field->read_date(), Datum(6, 3, 1970));

  show_week(54, 2024);
  EXPECT_THROW(field->read_date(), Kalenderwoche::error);

  field->notebook->set_current_page(datewin::empty_page);
  EXPECT_TRUE(field->read_date().is_null());
}

TEST_F(DatewinGui, TheNullDateShowsTheEmptyPageAndLeavesTheFields) {
  field->show_date(Datum(14, 7, 2021));
  // The null date only switches the page. The five fields keep 14.7.2021 and its week, 28.
  field->show_date(Datum());
  EXPECT_EQ(page(), datewin::empty_page);
  EXPECT_EQ(value(field->day), 14);
  EXPECT_EQ(value(field->month), 7);
  EXPECT_EQ(value(field->year), 2021);
  EXPECT_EQ(value(field->week), 28);
  EXPECT_EQ(value(field->week_year), 2021);
}

TEST_F(DatewinGui, ADateWithoutAComputableWeekShowsWeek42OnTheDatePage) {
  // Even with prefer_week set, a date in 2040 whose week cannot be computed stays on the date
  // page. The week field then shows 42 with the date's own year, and read_date still gives the
  // date.
  field->prefer_week = true;
  field->show_date(Datum(3, 5, 2040));
  EXPECT_EQ(page(), datewin::date_page);
  EXPECT_EQ(value(field->week), 42);
  EXPECT_EQ(value(field->week_year), 2040);
  EXPECT_EQ(field->read_date(), Datum(3, 5, 2040));
}

TEST_F(DatewinGui, ShowDateSignalsEachChangedFieldThenOnceMoreThenShownLast) {
  field->show_date(Datum(1, 1, 2024));  // week 1 of 2024
  events.clear();
  // The five changed fields give five changed, then one more changed, then shown. Repeating the
  // date or showing the null date still gives that one extra changed and shown.
  field->show_date(Datum(15, 6, 2025));  // week 24 of 2025: all five fields change
  EXPECT_THAT(events, ElementsAre("changed", "changed", "changed", "changed", "changed", "changed", "shown"));

  events.clear();
  field->show_date(Datum(15, 6, 2025));
  EXPECT_THAT(events, ElementsAre("changed", "shown"));

  events.clear();
  field->show_date(Datum());
  EXPECT_THAT(events, ElementsAre("changed", "shown"));
}

TEST_F(DatewinGui, TheShownDateSignalsAccessorClampsTheDay) {
  field->show_date(Datum(1, 4, 2024));
  // set_value(31) skips the Enter handling. Merely fetching signal_date_shown clamps the day to
  // April's 30.
  field->day->set_value(31);
  field->signal_date_shown();
  EXPECT_EQ(value(field->day), 30);
}

TEST_F(DatewinGui, TheLastEnterDecidesThePageOfLaterDates) {
  show_week(10, 2024);
  // Enter in the week-year makes later show_date calls use the week page, so 20.8.2024 lands there
  // as week 34.
  field->week_year->activate();
  EXPECT_EQ(page(), datewin::week_page);
  EXPECT_EQ(events.back(), "activate");
  field->show_date(Datum(20, 8, 2024));
  EXPECT_EQ(page(), datewin::week_page);
  EXPECT_EQ(value(field->week), 34);

  field->notebook->set_current_page(datewin::date_page);
  field->prefer_week = true;
  // Enter on the date page wins over prefer_week set just before it, so 21.8.2024 stays on the
  // date page.
  field->year->activate();
  EXPECT_EQ(page(), datewin::date_page);
  field->show_date(Datum(21, 8, 2024));
  EXPECT_EQ(page(), datewin::date_page);
}

TEST_F(DatewinGui, AWeekThatCannotBeReadIsLeftAsShownAndThePopupStillOpens) {
  show_week(54, 2024);
  events.clear();
  // Week 54 of 2024 cannot be read, so Enter emits nothing and leaves both fields as typed. The
  // popup then opens on today's month and year; get_date's month counts from 0.
  field->week_year->activate();
  gui::settle();
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(page(), datewin::week_page);
  EXPECT_EQ(value(field->week), 54);
  EXPECT_EQ(value(field->week_year), 2024);

  field->popup_button->clicked();
  gui::settle();
  datewin_popup *popup = open_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->is_visible());
  guint year = 0, month = 0, day = 0;
  popup->calendar->get_date(year, month, day);
  const Datum today = Datum::current();
  EXPECT_EQ(int(year), today.year());
  EXPECT_EQ(int(month) + 1, today.month());
  EXPECT_EQ(value(field->week), 54);
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(DatewinGui, ThePopupButtonOpensAndClosesThePopupAtTheFieldsDate) {
  field->show_date(Datum(17, 9, 2023));
  events.clear();
  field->popup_button->clicked();
  gui::settle();
  datewin_popup *popup = open_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(field->popup_button->get_active());
  guint year = 0, month = 0, day = 0;
  popup->calendar->get_date(year, month, day);
  // The calendar's month counts from 0, hence the +1 before comparing with 17.9.2023.
  EXPECT_EQ(Datum(int(day), int(month) + 1, int(year)), Datum(17, 9, 2023));
  // opening it shows nothing and activates nothing
  EXPECT_THAT(events, IsEmpty());

  // below the field; its right edge under the button's, or as wide as field and button
  int fx = 0, fy = 0, px = 0, py = 0;
  field->get_window()->get_origin(fx, fy);
  popup->get_window()->get_origin(px, py);
  const Gtk::Allocation f = field->get_allocation(), b = field->popup_button->get_allocation();
  EXPECT_EQ(py, fy + f.get_y() + f.get_height());
  const int left = fx + f.get_x(), button_right = fx + b.get_x() + b.get_width();
  const int width = popup->get_allocation().get_width();
  // A popup wider than the span from the field's left edge to the button's right edge is aligned
  // to the button's right. For example, span 100 to 300 and width 250 puts it at 50. Otherwise it
  // starts at the field and is exactly that span wide.
  if (width > button_right - left) {
    EXPECT_EQ(px + width, button_right);
  } else {
    EXPECT_EQ(px, left);
    EXPECT_EQ(width, button_right - left);
  }

  field->popup_button->clicked();
  gui::settle();
  EXPECT_EQ(open_popup(), nullptr);
  EXPECT_FALSE(field->popup_button->get_active());
}

TEST_F(DatewinGui, DateWeekAndEmptyPickThePageAndCloseThePopup) {
  field->show_date(Datum(17, 9, 2023));
  events.clear();
  field->popup_button->clicked();
  ASSERT_NE(open_popup(), nullptr);
  // The week and date buttons set the page and prefer_week and close the popup without emitting
  // anything. Only the empty button emits activate, once, and leaves read_date null.
  click(open_popup()->week_button);
  EXPECT_EQ(open_popup(), nullptr);
  EXPECT_EQ(page(), datewin::week_page);
  EXPECT_TRUE(field->prefer_week);
  EXPECT_FALSE(field->popup_button->get_active());

  field->popup_button->clicked();
  ASSERT_NE(open_popup(), nullptr);
  click(open_popup()->date_button);
  EXPECT_EQ(open_popup(), nullptr);
  EXPECT_EQ(page(), datewin::date_page);
  EXPECT_FALSE(field->prefer_week);
  EXPECT_FALSE(field->popup_button->get_active());
  EXPECT_THAT(events, IsEmpty());

  field->popup_button->clicked();
  ASSERT_NE(open_popup(), nullptr);
  click(open_popup()->empty_button);
  EXPECT_EQ(open_popup(), nullptr);
  EXPECT_EQ(page(), datewin::empty_page);
  EXPECT_FALSE(field->popup_button->get_active());
  EXPECT_THAT(events, ElementsAre("activate"));
  EXPECT_TRUE(field->read_date().is_null());
}

TEST_F(DatewinGui, AnActivateHandlerThatClosesThePopupLeavesEmptyNothingToClose) {
  // This handler closes the popup from inside the empty button's activate emission. The test
  // checks that the popup still ends up closed and the toggle inactive.
  field->signal_activate().connect([this] { field->close_popup(); });
  field->popup_button->clicked();
  ASSERT_NE(open_popup(), nullptr);
  click(open_popup()->empty_button);
  EXPECT_EQ(open_popup(), nullptr);
  EXPECT_FALSE(field->popup_button->get_active());
}

TEST_F(DatewinGui, APickedDayIsShownAndActivatedWithThePopupOpen) {
  field->show_date(Datum(17, 9, 2023));
  field->popup_button->clicked();
  gui::settle();
  datewin_popup *popup = open_popup();
  ASSERT_NE(popup, nullptr);
  events.clear();
  // Picking the 5th changes the day from 17 to 5 and the week from 37 to 36. That gives two
  // changed before the extra one, then shown and activate, while the popup stays open.
  popup->calendar->select_day(5);
  gui::settle();
  EXPECT_EQ(field->read_date(), Datum(5, 9, 2023));
  EXPECT_THAT(events, ElementsAre("changed", "changed", "changed", "shown", "activate"));
  EXPECT_EQ(open_popup(), popup);
  EXPECT_TRUE(field->popup_button->get_active());
  gui::screenshot("datewin_popup");

  // a year the date class refuses leaves the field as it was
  events.clear();
  // select_month takes a 0-based month, so this is January 1700. The pick is dropped without any
  // signal, and the popup stays open.
  popup->calendar->select_month(0, 1700);
  popup->calendar->select_day(10);
  gui::settle();
  EXPECT_EQ(field->read_date(), Datum(5, 9, 2023));
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(open_popup(), popup);
}

TEST_F(DatewinGui, CloseAndTheFieldsEndCloseAnOpenPopup) {
  field->popup_button->clicked();
  ASSERT_NE(open_popup(), nullptr);
  field->close_popup();
  EXPECT_EQ(open_popup(), nullptr);
  EXPECT_FALSE(field->popup_button->get_active());

  field->popup_button->clicked();
  ASSERT_NE(open_popup(), nullptr);
  // Destroying the field with the popup open must take the popup with it. settle lets the toplevel
  // list catch up before the lookup.
  field.reset();
  gui::settle();
  EXPECT_EQ(open_popup(), nullptr);
}
