#include "app/generated/frage_dialog_glade.h"

#include "Hooks/i18n.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/stock.h>

frage_dialog_glade::frage_dialog_glade() : accel_group(get_accel_group()) {
  Gtk::Button *no_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-no")));
  Gtk::Button *yes_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-yes")));
  question_label = Gtk::manage(new Gtk::Label(norvane_tr("Are you sure?")));

  for (Gtk::Button *b : {no_button, yes_button}) {
    b->set_flags(Gtk::CAN_FOCUS);
    b->set_flags(Gtk::CAN_DEFAULT);
    b->set_relief(Gtk::RELIEF_NORMAL);
  }
  get_action_area()->property_layout_style() = Gtk::BUTTONBOX_END;
  add_action_widget(*no_button, Gtk::RESPONSE_NO);
  add_action_widget(*yes_button, Gtk::RESPONSE_YES);

  question_label->set_use_underline(false);
  question_label->set_alignment(0.5, 0.5);
  question_label->set_padding(5, 0);
  question_label->set_justify(Gtk::JUSTIFY_LEFT);
  question_label->set_line_wrap(false);
  question_label->set_use_markup(false);
  question_label->set_selectable(false);
  question_label->set_ellipsize(Pango::ELLIPSIZE_NONE);
  question_label->set_width_chars(-1);
  question_label->set_angle(0);
  question_label->set_single_line_mode(false);

  get_vbox()->set_homogeneous(false);
  get_vbox()->set_spacing(5);
  get_vbox()->pack_start(*question_label, Gtk::PACK_EXPAND_PADDING, 5);

  set_title(norvane_tr("attention"));
  set_modal(false);
  property_window_position() = Gtk::WIN_POS_CENTER;
  set_resizable(true);
  property_destroy_with_parent() = false;
  set_has_separator(false);

  no_button->show();
  yes_button->show();
  question_label->show();
  show();
}
