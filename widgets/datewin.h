#ifndef NORVANE_WIDGETS_DATEWIN_H
#define NORVANE_WIDGETS_DATEWIN_H

// The compact date field: a date, a calendar week or nothing, with a calendar popup.
// read_date gives the value of the page shown; show_date shows a value and picks the page.

#include "widgets/datewin_glade.h"

#include "Misc/Datum.h"

#include <sigc++/connection.h>
#include <sigc++/signal.h>

#include <vector>

class datewin_popup;

class datewin : public datewin_glade {
 public:
  datewin();
  ~datewin() override;

  // The date page's date, the Friday of the week page's week, the null date on the empty page.
  // Throws Ardelnix::Datumsfehler for an impossible date (only when the day was not clamped) and
  // Kalenderwoche::error for a week outside 1..53 or a week-year outside 1970..2100.
  Ardelnix::Datum read_date();
  // A valid date goes to both the date and the week fields; a date without a computable week shows
  // week 42 of its year on the date page. Anything else shows the empty page and leaves the fields.
  // Never throws.
  void show_date(const Ardelnix::Datum &date);
  // Lowers the day to the length of the month shown.
  void clamp_day();
  void close_popup();

  // The user finished an entry.
  sigc::signal<void> &signal_activate() { return activate_; }
  // The value shown changed (once per changed field, and once more at the end of show_date).
  sigc::signal<void> &signal_changed() { return changed_; }
  // Emitted last by every show_date, whoever showed the value. Clamps the day first.
  sigc::signal<void> &signal_date_shown();

  // Years of one or two digits are completed when a date is built from the date page or the calendar.
  bool expand_two_digit_years = true;
  // show_date shows a valid date on the week page rather than the date page.
  bool prefer_week = false;

 protected:
  void on_day_activate() override;
  void on_month_activate() override;
  void on_year_activate() override;
  void on_week_year_activate() override;
  void on_popup_toggled() override;
  void on_grab_focus();
  void on_page_switched(GtkNotebookPage *, guint page);

 private:
  friend class datewin_popup;
  // show_date of read_date, then signal_activate; a value that cannot be read is left as shown.
  void take_entry();

  datewin_popup *popup = nullptr;
  sigc::connection page_switch;
  std::vector<sigc::connection> field_connections;
  sigc::signal<void> activate_, changed_, date_shown_;
};

#endif
