/*
 * Builds the date field's widgets in code: five spin buttons, each with its own adjustment, on
 * three tabless notebook pages between a label and the popup toggle. Activating a field calls a
 * pure virtual handler, except on the week field, which only moves focus on.
 */
#include "widgets/datewin_glade.h"

#include "widgets/widgets_i18n.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/arrow.h>

namespace {

// The field steps by 1, pages by `page` and shows no decimals; with wraps set, spinning past the
// upper bound comes back to the lower bound, as it does for day and month.
Gtk::SpinButton *spin_field(double lower, double upper, double value, double page, bool numeric, bool wraps) {
  auto *adjustment = Gtk::manage(new Gtk::Adjustment(value, lower, upper, 1, page, 0));
  auto *field = Gtk::manage(new Gtk::SpinButton(*adjustment, 1, 0));
  field->set_can_focus(true);
  field->set_update_policy(Gtk::UPDATE_ALWAYS);
  field->set_numeric(numeric);
  field->set_wrap(wraps);
  return field;
}

Gtk::Label *text_label(const char *text) { return Gtk::manage(new Gtk::Label(widgets_tr(text))); }

}  // namespace

// The ranges: day 1..31 and month 1..12, both wrapping; year 1800..2100; week 1..56, which reaches
// past the 1..53 that week_page_date accepts; week-year 1900..2099. Week and week-year are not
// numeric-only, so any text can be typed there.
datewin_glade::datewin_glade()
    : Gtk::HBox(false, 0),
      label(Gtk::manage(new Gtk::Label(""))),
      notebook(Gtk::manage(new Gtk::Notebook())),
      day(spin_field(1, 31, 1, 7, true, true)),
      month(spin_field(1, 12, 1, 3, true, true)),
      year(spin_field(1800, 2100, 2002, 10, true, false)),
      week(spin_field(1, 56, 1, 4, false, false)),
      week_year(spin_field(1900, 2099, 2005, 10, false, false)),
      empty_label(text_label(WN_("Empty"))),
      popup_button(Gtk::manage(new Gtk::ToggleButton())) {
  auto *date_box = Gtk::manage(new Gtk::HBox(false, 1));
  date_box->set_border_width(1);
  date_box->pack_start(*day, Gtk::PACK_SHRINK);
  date_box->pack_start(*text_label("."), Gtk::PACK_SHRINK);
  date_box->pack_start(*month, Gtk::PACK_SHRINK);
  date_box->pack_start(*text_label("."), Gtk::PACK_SHRINK);
  date_box->pack_start(*year, Gtk::PACK_SHRINK);

  auto *week_box = Gtk::manage(new Gtk::HBox(false, 0));
  week_box->pack_start(*week);
  week_box->pack_start(*text_label("'"), Gtk::PACK_SHRINK);
  week_box->pack_start(*week_year);

  // Only code switches the pages, so tabs and border are hidden; the order of the appends must
  // match date_page, week_page and empty_page.
  notebook->set_show_tabs(false);
  notebook->set_show_border(false);
  notebook->set_tab_pos(Gtk::POS_BOTTOM);
  notebook->append_page(*date_box, *Gtk::manage(new Gtk::Label("")));
  notebook->append_page(*week_box, *Gtk::manage(new Gtk::Label("")));
  notebook->append_page(*empty_label, *Gtk::manage(new Gtk::Label("")));

  popup_button->add(*Gtk::manage(new Gtk::Arrow(Gtk::ARROW_DOWN, Gtk::SHADOW_NONE)));

  pack_start(*label, Gtk::PACK_SHRINK);
  pack_start(*notebook, Gtk::PACK_SHRINK);
  pack_start(*popup_button, Gtk::PACK_SHRINK);
  show_all_children();

  day->signal_activate().connect(sigc::mem_fun(*this, &datewin_glade::on_day_activate));
  month->signal_activate().connect(sigc::mem_fun(*this, &datewin_glade::on_month_activate));
  year->signal_activate().connect(sigc::mem_fun(*this, &datewin_glade::on_year_activate));
  // The week field has no handler of its own, so Enter there only moves the focus to the
  // week-year.
  week->signal_activate().connect(sigc::mem_fun(*week_year, &Gtk::Widget::grab_focus));
  week_year->signal_activate().connect(sigc::mem_fun(*this, &datewin_glade::on_week_year_activate));
  popup_button->signal_toggled().connect(sigc::mem_fun(*this, &datewin_glade::on_popup_toggled));
}
