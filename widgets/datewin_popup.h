#ifndef NORVANE_WIDGETS_DATEWIN_POPUP_H
#define NORVANE_WIDGETS_DATEWIN_POPUP_H

// The calendar popup of a date field. It opens next to its owner at the owner's value; "Date",
// "Week" and "Empty" pick the owner's page and close it, a day picked in the calendar is shown in
// the owner and leaves it open. The owner holds it while its popup button is active.

#include "widgets/datewin_popup_glade.h"

class datewin;

class datewin_popup : public datewin_popup_glade {
 public:
  explicit datewin_popup(datewin &owner);
  ~datewin_popup() override;

 protected:
  void on_date_clicked() override;
  void on_week_clicked() override;
  void on_empty_clicked() override;
  void on_day_selected() override;

 private:
  void place();
  void show_owner_date();

  datewin &owner;
  // set while the popup itself moves the calendar to the owner's date
  bool selecting = false;
};

#endif
