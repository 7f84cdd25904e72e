#include "widgets/datewin.h"

#include "widgets/date_entry_rules.h"
#include "widgets/datewin_popup.h"

#include "Misc/Kalenderwoche.h"

#include <gtkmm/adjustment.h>

namespace {

// The spin button's input hook: it runs before the button keeps the value within its range. The
// signal has no accumulator, so the hook runs after the class handler, whose "not handled" would
// otherwise be the answer.
int read_typed_year(Gtk::SpinButton &field, bool expand, double *value) {
  if (!expand) return false;  // the spin button's own reading
  const Gtk::Adjustment &range = *field.get_adjustment();
  *value = date_entry::typed_year(field.get_text(), range.get_lower(), range.get_upper());
  return true;
}

}  // namespace

datewin::datewin() {
  field_connections.push_back(year->signal_input().connect(
      [this](double *value) { return read_typed_year(*year, expand_two_digit_years, value); }));
  // a week-year is completed as the calendar week completes it, so a short one always is
  field_connections.push_back(week_year->signal_input().connect(
      [this](double *value) { return read_typed_year(*week_year, true, value); }));
  show_date(Ardelnix::Datum::current());
  signal_grab_focus().connect(sigc::mem_fun(*this, &datewin::on_grab_focus));
  for (Gtk::SpinButton *field : {day, month, year, week, week_year})
    field_connections.push_back(field->signal_changed().connect(changed_.make_slot()));
  page_switch = notebook->signal_switch_page().connect(sigc::mem_fun(*this, &datewin::on_page_switched));
}

datewin::~datewin() {
  // removing the pages would otherwise switch pages and touch prefer_week
  page_switch.disconnect();
  close_popup();
  for (sigc::connection &c : field_connections) c.disconnect();
}

Ardelnix::Datum datewin::read_date() {
  switch (notebook->get_current_page()) {
    case date_page:
      day->update();
      month->update();
      year->update();
      return Ardelnix::Datum(day->get_value_as_int(), month->get_value_as_int(), year->get_value_as_int(),
                             expand_two_digit_years);
    case week_page:
      week->update();
      week_year->update();
      return date_entry::week_page_date(week->get_value_as_int(), week_year->get_value_as_int());
    default:
      return Ardelnix::Datum();
  }
}

void datewin::show_date(const Ardelnix::Datum &date) {
  if (date.is_valid()) {
    day->set_value(date.day());
    month->set_value(date.month());
    year->set_value(date.year());
    Ardelnix::Datum with_week = date;
    try {
      const Kalenderwoche week_shown = with_week.week_of_year();
      week->set_value(week_shown.week());
      week_year->set_value(week_shown.year());
      notebook->set_current_page(prefer_week ? week_page : date_page);
    } catch (const Ardelnix::Datumsfehler &) {
      // the date class counts weeks only for 1970..2037
      week_year->set_value(date.year());
      week->set_value(42);
      notebook->set_current_page(date_page);
    }
  } else {
    notebook->set_current_page(empty_page);
  }
  changed_.emit();
  date_shown_.emit();
}

void datewin::clamp_day() {
  // typed text first, so that a typed 31 is never read back unclamped
  day->update();
  month->update();
  year->update();
  const int shown = int(day->get_value());
  const int clamped = date_entry::clamped_day(shown, int(month->get_value()), int(year->get_value()));
  if (clamped != shown) day->set_value(clamped);
}

void datewin::close_popup() {
  // the popup's destructor clears the pointer and releases the button
  delete popup;
  popup = nullptr;
}

sigc::signal<void> &datewin::signal_date_shown() {
  clamp_day();
  return date_shown_;
}

void datewin::take_entry() {
  Ardelnix::Datum entered;
  try {
    entered = read_date();
  } catch (const Ardelnix::Datumsfehler &) {
    return;
  } catch (const Kalenderwoche::error &) {
    return;
  }
  show_date(entered);
  activate_.emit();
}

void datewin::on_day_activate() {
  clamp_day();
  month->grab_focus();
  month->select_region(0, -1);
}

void datewin::on_month_activate() {
  clamp_day();
  year->grab_focus();
  year->select_region(0, -1);
}

void datewin::on_year_activate() {
  prefer_week = false;
  clamp_day();
  take_entry();
}

void datewin::on_week_year_activate() {
  prefer_week = true;
  take_entry();
}

void datewin::on_popup_toggled() {
  if (popup)
    close_popup();
  else if (popup_button->get_active())
    popup = new datewin_popup(*this);
}

void datewin::on_grab_focus() {
  switch (notebook->get_current_page()) {
    case date_page:
      clamp_day();
      year->select_region(0, -1);
      month->select_region(0, -1);
      day->select_region(0, -1);
      day->grab_focus();
      break;
    case week_page:
      week_year->select_region(0, -1);
      week->select_region(0, -1);
      week->grab_focus();
      break;
    default:
      break;
  }
}

void datewin::on_page_switched(GtkNotebookPage *, guint page) {
  if (page == date_page)
    prefer_week = false;
  else if (page == week_page)
    prefer_week = true;
}
