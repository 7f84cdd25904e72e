/*
 * Builds the calendar popup in code: a popup window with a framed column that holds a text-only
 * toolbar of three equal, expanding buttons above a calendar. The buttons' clicks and the
 * calendar's day selection go to pure virtual handlers.
 */
#include "widgets/datewin_popup_glade.h"

#include "widgets/widgets_i18n.h"

namespace {

Gtk::ToolButton *tool_button(const char *text) {
  auto *button = Gtk::manage(new Gtk::ToolButton(widgets_tr(text)));
  button->set_homogeneous(true);
  button->set_expand(true);
  // This flag is what lets the Date button be made the window's default below.
  button->set_can_default(true);
  return button;
}

}  // namespace

// A WINDOW_POPUP window has no decorations and is left alone by the window manager.
datewin_popup_glade::datewin_popup_glade()
    : Gtk::Window(Gtk::WINDOW_POPUP),
      frame(Gtk::manage(new Gtk::Frame())),
      vbox(Gtk::manage(new Gtk::VBox(false, 0))),
      toolbar(Gtk::manage(new Gtk::Toolbar())),
      date_button(tool_button(WN_("Date"))),
      week_button(tool_button(WN_("Week"))),
      empty_button(tool_button(WN_("Empty"))),
      calendar(Gtk::manage(new Gtk::Calendar())) {
  set_title(widgets_tr("Date properties"));
  frame->set_shadow_type(Gtk::SHADOW_ETCHED_OUT);

  toolbar->set_toolbar_style(Gtk::TOOLBAR_TEXT);
  toolbar->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  toolbar->set_show_arrow(false);
  toolbar->append(*date_button);
  toolbar->append(*week_button);
  toolbar->append(*empty_button);

  calendar->set_can_focus(true);
  calendar->set_display_options(Gtk::CALENDAR_SHOW_HEADING | Gtk::CALENDAR_SHOW_DAY_NAMES);

  vbox->pack_start(*toolbar, Gtk::PACK_SHRINK);
  vbox->pack_start(*calendar);
  frame->add(*vbox);
  add(*frame);
  // This relies on the can-default flag that tool_button sets.
  date_button->grab_default();
  // Only the frame and its children are shown here; the window itself stays hidden until something
  // calls show on it.
  frame->show_all();

  date_button->signal_clicked().connect(sigc::mem_fun(*this, &datewin_popup_glade::on_date_clicked));
  week_button->signal_clicked().connect(sigc::mem_fun(*this, &datewin_popup_glade::on_week_clicked));
  empty_button->signal_clicked().connect(sigc::mem_fun(*this, &datewin_popup_glade::on_empty_clicked));
  calendar->signal_day_selected().connect(sigc::mem_fun(*this, &datewin_popup_glade::on_day_selected));
}
