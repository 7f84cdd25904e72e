#ifndef NORVANE_WIDGETS_DATEWIN_GLADE_H
#define NORVANE_WIDGETS_DATEWIN_GLADE_H

// The layout of the date and week field: an empty label, a tabless notebook with the date page
// (day . month . year), the week page (week ' week-year) and the empty page, and the toggle that
// opens the calendar popup. Its handlers are datewin's.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/togglebutton.h>

class datewin_glade : public Gtk::HBox {
 public:
  enum { date_page = 0, week_page = 1, empty_page = 2 };

  datewin_glade();

  Gtk::Label *label;
  Gtk::Notebook *notebook;
  Gtk::SpinButton *day;
  Gtk::SpinButton *month;
  Gtk::SpinButton *year;
  Gtk::SpinButton *week;
  Gtk::SpinButton *week_year;
  Gtk::Label *empty_label;
  Gtk::ToggleButton *popup_button;

 protected:
  virtual void on_day_activate() = 0;
  virtual void on_month_activate() = 0;
  virtual void on_year_activate() = 0;
  virtual void on_week_year_activate() = 0;
  virtual void on_popup_toggled() = 0;
};

#endif
