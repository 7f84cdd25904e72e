#ifndef NORVANE_WIDGETS_DATEWIN_POPUP_GLADE_H
#define NORVANE_WIDGETS_DATEWIN_POPUP_GLADE_H

// The layout of the date field's calendar popup: a frameless popup window with the tool buttons
// "Date", "Week" and "Empty" above a calendar. Its handlers are datewin_popup's.

#include <gtkmm/box.h>
#include <gtkmm/calendar.h>
#include <gtkmm/frame.h>
#include <gtkmm/toolbar.h>
#include <gtkmm/toolbutton.h>
#include <gtkmm/window.h>

class datewin_popup_glade : public Gtk::Window {
 public:
  datewin_popup_glade();

  Gtk::Frame *frame;
  Gtk::VBox *vbox;
  Gtk::Toolbar *toolbar;
  Gtk::ToolButton *date_button;
  Gtk::ToolButton *week_button;
  Gtk::ToolButton *empty_button;
  Gtk::Calendar *calendar;

 protected:
  virtual void on_date_clicked() = 0;
  virtual void on_week_clicked() = 0;
  virtual void on_empty_clicked() = 0;
  virtual void on_day_selected() = 0;
};

#endif
