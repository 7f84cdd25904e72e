/*
 * Builds the fastener edit dialog: a torque_settings_dialog panel that works on the dialog's own
 * glade_shared_data fills the dialog's vbox, above Cancel and Save in the action area. Everything
 * is shown before the constructor returns, and Save's click is wired to on_save_clicked as the
 * last step.
 */
#include "app/generated/joints_edit_glade.h"

#include "Hooks/i18n.h"
#include "app/torque_settings_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/stock.h>

joints_edit_glade::joints_edit_glade() : shared_data(*this) {
  cancel_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-cancel")));
  save_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-save")));
  // The panel receives the address of shared_data, which the initialiser list has already
  // constructed before this body runs.
  panel = Gtk::manage(new torque_settings_dialog(&shared_data));

  for (Gtk::Button *b : {cancel_button, save_button}) {
    b->set_flags(Gtk::CAN_FOCUS);
    b->set_flags(Gtk::CAN_DEFAULT);
    b->set_relief(Gtk::RELIEF_NORMAL);
  }
  save_button->set_sensitive(false);
  get_action_area()->property_layout_style() = Gtk::BUTTONBOX_END;
  get_vbox()->set_homogeneous(false);
  get_vbox()->set_spacing(0);
  get_vbox()->pack_start(*panel, Gtk::PACK_EXPAND_WIDGET, 0);

  set_title(norvane_tr("joints edit"));
  set_modal(false);
  property_window_position() = Gtk::WIN_POS_CENTER;
  set_resizable(true);
  property_destroy_with_parent() = false;
  set_has_separator(false);
  add_action_widget(*cancel_button, Gtk::RESPONSE_CANCEL);
  add_action_widget(*save_button, Gtk::RESPONSE_OK);

  cancel_button->show();
  save_button->show();
  panel->show();
  show();
  save_button->signal_clicked().connect(sigc::mem_fun(*this, &joints_edit_glade::on_save_clicked));
}
