/*
 * Gives a caller's dialog and label the shared yes/no layout. It adds No and Yes to the action
 * area with their responses, sets the label's look from a QuestionLabelLayout, and packs the label
 * into the dialog's box. It then applies the window settings and shows everything. The label and
 * the dialog belong to the caller; only the two buttons are created here, through Gtk::manage.
 */
#include "app/generated/question_dialog_layout.h"

#include "widgets/toolkit_text.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/stock.h>

void lay_out_question_dialog(Gtk::Dialog &dialog, Gtk::Label &label, const std::string &title,
                             const QuestionLabelLayout &layout) {
  Gtk::Button *no_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-no")));
  Gtk::Button *yes_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-yes")));
  for (Gtk::Button *b : {no_button, yes_button}) {
    b->set_flags(Gtk::CAN_FOCUS);
    b->set_flags(Gtk::CAN_DEFAULT);
    b->set_relief(Gtk::RELIEF_NORMAL);
  }
  dialog.get_action_area()->property_layout_style() = Gtk::BUTTONBOX_END;
  dialog.add_action_widget(*no_button, Gtk::RESPONSE_NO);
  dialog.add_action_widget(*yes_button, Gtk::RESPONSE_YES);

  label.set_use_underline(false);
  label.set_alignment(0.5, 0.5);
  // Padding is applied horizontally only. The same spacing value is used between the box's
  // children and as the label's packing border, so a spacing of 6 puts 6 pixels above and below
  // the label.
  label.set_padding(layout.padding, 0);
  label.set_justify(layout.justify);
  label.set_line_wrap(false);
  label.set_use_markup(layout.markup);
  label.set_selectable(false);
  label.set_ellipsize(Pango::ELLIPSIZE_NONE);
  label.set_width_chars(-1);
  label.set_angle(0);
  label.set_single_line_mode(false);

  dialog.get_vbox()->set_homogeneous(false);
  dialog.get_vbox()->set_spacing(layout.spacing);
  // Expand-padding keeps the label at its natural size, centred in the spare height.
  dialog.get_vbox()->pack_start(label, Gtk::PACK_EXPAND_PADDING, layout.spacing);

  show_title(dialog, title);
  dialog.set_modal(false);
  dialog.property_window_position() = Gtk::WIN_POS_CENTER;
  dialog.set_resizable(true);
  dialog.property_destroy_with_parent() = false;
  dialog.set_has_separator(false);

  // Each call adds a new No and Yes pair. The widgets are shown one by one rather than with
  // show_all.
  no_button->show();
  yes_button->show();
  label.show();
  dialog.show();
}
