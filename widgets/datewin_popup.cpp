#include "widgets/datewin_popup.h"

#include "widgets/datewin.h"
#include "widgets/popup_placement.h"

#include "Misc/Kalenderwoche.h"

#include <gdkmm/screen.h>
#include <gdkmm/window.h>

datewin_popup::datewin_popup(datewin &owner_) : owner(owner_) {
  place();
  show_owner_date();
  show();
  Gtk::Container *top = owner.get_toplevel();
  if (top && top->is_toplevel())
    if (auto *window = dynamic_cast<Gtk::Window *>(top)) set_transient_for(*window);
}

datewin_popup::~datewin_popup() {
  if (owner.popup == this) {
    owner.popup = nullptr;
    // its "toggled" then finds no popup and an inactive button
    owner.popup_button->set_active(false);
  }
}

void datewin_popup::place() {
  int x = 0, y = 0;
  if (const Glib::RefPtr<Gdk::Window> owner_window = owner.get_window()) owner_window->get_origin(x, y);
  const Gtk::Allocation field = owner.get_allocation(), button = owner.popup_button->get_allocation();
  const Gtk::Requisition wanted = size_request();
  const PopupPlacement p = place_date_popup(x + field.get_x(), y + field.get_y(), field.get_height(),
                                            button.get_x() - field.get_x() + button.get_width(),
                                            owner.get_screen()->get_height(), wanted.width, wanted.height);
  move(p.x, p.y);
  set_size_request(p.width, p.height);
}

void datewin_popup::show_owner_date() {
  // a value the owner cannot read leaves the calendar at today
  try {
    const Ardelnix::Datum shown = owner.read_date();
    if (shown.is_valid()) {
      selecting = true;
      calendar->select_month(shown.month() - 1, shown.year());
      calendar->select_day(shown.day());
    }
  } catch (const Ardelnix::Datumsfehler &) {
  } catch (const Kalenderwoche::error &) {
  }
  selecting = false;
}

// The three buttons close the popup as their last act: the owner's handlers may have closed it
// already, so nothing of the popup is touched after them.
void datewin_popup::on_date_clicked() {
  datewin &field = owner;
  field.notebook->set_current_page(datewin::date_page);
  field.close_popup();
}

void datewin_popup::on_week_clicked() {
  datewin &field = owner;
  field.notebook->set_current_page(datewin::week_page);
  field.close_popup();
}

void datewin_popup::on_empty_clicked() {
  datewin &field = owner;
  field.notebook->set_current_page(datewin::empty_page);
  field.activate_.emit();
  field.close_popup();
}

void datewin_popup::on_day_selected() {
  if (selecting) return;
  guint year = 0, month = 0, day = 0;
  calendar->get_date(year, month, day);
  Ardelnix::Datum picked;
  try {
    picked = Ardelnix::Datum(int(day), int(month) + 1, int(year), owner.expand_two_digit_years);
  } catch (const Ardelnix::Datumsfehler &) {
    return;  // a year the date class refuses: the owner keeps its value
  }
  datewin &field = owner;
  field.show_date(picked);
  field.activate_.emit();
}
